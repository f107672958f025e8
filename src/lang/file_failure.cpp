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

}  // namespace

FailureCause CauseOfFileError(const QFileDevice& file, int systemError) {
    const QString text = file.error() == QFileDevice::NoError ? QString() : file.errorString();
    if (const int error = SystemErrorOfText(text); error != 0) return CauseOfSystemError(error);
    const FailureCause system = CauseOfSystemError(systemError);
    if (system.Known()) return system;
    // Qt's own words, but not its "Unknown error" for an error it never got.
    if (!text.isEmpty() && text != QLatin1String("Unknown error")) return {FailureReason::Other, text};
    return system;
}
