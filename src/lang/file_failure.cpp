#include "lang/file_failure.h"

#include <QFileDevice>

#include <locale.h>
#include <cstring>

namespace {

// The largest system error number Linux knows (EHWPOISON is 133).
constexpr int kLastSystemError = 133;

// The system error whose text the file's error text is: Qt words a system
// error in the system's text, in the user's language or (for a few errors
// it words itself) in English. 0 when it is none.
int SystemErrorOfText(const QString& text) {
    if (text.isEmpty()) return 0;
    static const locale_t english = newlocale(LC_ALL_MASK, "C", nullptr);
    for (int error = 1; error <= kLastSystemError; ++error) {
        if (text == QString::fromLocal8Bit(std::strerror(error))) return error;
        if (english != nullptr && text == QString::fromLocal8Bit(strerror_l(error, english))) return error;
    }
    return 0;
}

// The name of Qt's own file error, for one no system error stands behind.
QString FileErrorName(QFileDevice::FileError error) {
    switch (error) {
        case QFileDevice::NoError:
            return {};
        case QFileDevice::ReadError:
            return QStringLiteral("ReadError");
        case QFileDevice::WriteError:
            return QStringLiteral("WriteError");
        case QFileDevice::FatalError:
            return QStringLiteral("FatalError");
        case QFileDevice::ResourceError:
            return QStringLiteral("ResourceError");
        case QFileDevice::OpenError:
            return QStringLiteral("OpenError");
        case QFileDevice::AbortError:
            return QStringLiteral("AbortError");
        case QFileDevice::TimeOutError:
            return QStringLiteral("TimeOutError");
        case QFileDevice::UnspecifiedError:
            return QStringLiteral("UnspecifiedError");
        case QFileDevice::RemoveError:
            return QStringLiteral("RemoveError");
        case QFileDevice::RenameError:
            return QStringLiteral("RenameError");
        case QFileDevice::PositionError:
            return QStringLiteral("PositionError");
        case QFileDevice::ResizeError:
            return QStringLiteral("ResizeError");
        case QFileDevice::PermissionsError:
            return QStringLiteral("PermissionsError");
        case QFileDevice::CopyError:
            return QStringLiteral("CopyError");
    }
    return QStringLiteral("QFileDevice %1").arg(static_cast<int>(error));
}

}  // namespace

FailureCause CauseOfFileError(const QFileDevice& file, int systemError) {
    const QString text = file.error() == QFileDevice::NoError ? QString() : file.errorString();
    if (const int error = SystemErrorOfText(text); error != 0) return CauseOfSystemError(error);
    const FailureCause system = CauseOfSystemError(systemError);
    if (system.reason != FailureReason::None) return system;
    // Qt's own error, named; but not for its "Unknown error", an error it never got.
    if (!text.isEmpty() && text != QLatin1String("Unknown error"))
        return {FailureReason::Other, FileErrorName(file.error())};
    return system;
}
