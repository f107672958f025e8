#include "windows/archive_messages.h"

#include "lang/failure_reason.h"
#include "lang/lang_admin.h"

namespace {

QString kom(const char* text) {
    return gLangAdmin.Text(QStringLiteral("KOM"), QString::fromUtf8(text));
}

QString withReason(const char* what, const ArchiveOutcome& outcome) {
    QString text = kom(what) + QStringLiteral(":\n") + outcome.path;
    const QString reason = FailureCauseText(CauseOfSystemError(outcome.systemError));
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
