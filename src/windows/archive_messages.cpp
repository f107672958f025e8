#include "windows/archive_messages.h"

#include "lang/lang_admin.h"

#include <cerrno>
#include <cstring>

namespace {

QString kom(const char* text) {
    return gLangAdmin.Text(QStringLiteral("KOM"), QString::fromUtf8(text));
}

// The system's reason in words, "" when there is none.
QString systemReason(int error) {
    switch (error) {
        case 0:
            return {};
        case ENOSPC:
        case EDQUOT:
            return kom("brak miejsca na dysku");
        case EACCES:
        case EPERM:
            return kom("brak uprawnień");
        case ENOENT:
            return kom("plik lub folder nie istnieje");
        case ENOTDIR:
            return kom("ścieżka nie prowadzi do folderu");
        case EISDIR:
            return kom("to jest folder, a nie plik");
        case EROFS:
            return kom("dysk jest tylko do odczytu");
        case EIO:
            return kom("błąd odczytu lub zapisu na dysku");
        default:
            return QString::fromLocal8Bit(std::strerror(error));
    }
}

QString withReason(const char* what, const ArchiveOutcome& outcome) {
    QString text = kom(what) + QStringLiteral(":\n") + outcome.path;
    const QString reason = systemReason(outcome.systemError);
    if (!reason.isEmpty()) text += QStringLiteral("\n(") + reason + QLatin1Char(')');
    return text;
}

QString details(const ArchiveOutcome& outcome) {
    using Status = ArchiveOutcome::Status;
    switch (outcome.status) {
        case Status::Done:
            return {};
        case Status::Cancelled:
            return kom("Operacja została przerwana przez użytkownika!");
        case Status::ReadFailed:
            return withReason("Nie można odczytać pliku", outcome);
        case Status::WriteFailed:
            return withReason("Nie można zapisać pliku", outcome);
        case Status::DiskFull:
            return kom("Brak miejsca na dysku") + QStringLiteral(":\n") + outcome.path;
        case Status::NotAnArchive:
            return kom("Plik nie jest kopią bazy danych albo jest uszkodzony") + QStringLiteral(":\n") + outcome.path;
        case Status::DamagedEntry:
            return kom("Kopia jest uszkodzona, nie można odczytać z niej pliku") + QStringLiteral(":\n") + outcome.path;
        case Status::UnsafeEntry:
            return kom("Kopia zawiera plik, który trafiłby poza wskazany folder") + QStringLiteral(":\n") +
                   outcome.path;
        case Status::SymbolicLinkEntry:
            return kom("Kopia zawiera dowiązanie symboliczne, którego nie można odtworzyć") + QStringLiteral(":\n") +
                   outcome.path;
    }
    return {};
}

}  // namespace

QString ArchiveFailureMessage(const ArchiveOutcome& outcome, bool restore) {
    const QString heading =
        restore ? kom("Nie udało się odtworzyć danych z kopii!") : kom("Nie udało się utworzyć kopii!");
    return heading + QStringLiteral("\n\n") + details(outcome);
}
