/*
 * Builds the texts the user sees at the end of a backup or restore, from an ArchiveOutcome. Each
 * phrase is looked up in the catalogue's "KOM" section through kom, and each path passes through
 * DisplayedFileName before it is shown. details turns the outcome's status into a body that names
 * what failed. ArchiveFailureMessage puts a heading over that body. The two end messages choose
 * between a success text, a partial text and that failure message.
 */
#include "windows/archive_messages.h"

#include "lang/failure_reason.h"
#include "lang/lang_admin.h"
#include "platform/file_name_bytes.h"

#include <QLocale>

#include <algorithm>
#include <limits>

namespace {

QString kom(const char* text) {
    return gLangAdmin.Text(QStringLiteral("KOM"), QString::fromUtf8(text));
}

// Names in archives and attachment folders may hold bytes that are not
// UTF-8 (file_name_bytes.h): never shown as they are kept.
QString naming(const char* what, const QString& path) {
    return kom(what) + QStringLiteral(":\n") + DisplayedFileName(path);
}

// The list is taken by value, so the paths can be made displayable without changing the outcome's
// own leftOut.
QString filesText(std::vector<FailedFile> files) {
    for (FailedFile& file : files) file.path = DisplayedFileName(file.path);
    return FailedFilesText(files);
}

QString withCause(const char* what, const ArchiveOutcome& outcome) {
    QString text = naming(what, outcome.path);
    const QString reason = FailureCauseText(outcome.cause);
    // The reason goes in parentheses on its own line only when FailureCauseText returns one;
    // otherwise only the name is shown.
    if (!reason.isEmpty()) text += QStringLiteral("\n(") + reason + QLatin1Char(')');
    return text;
}

QString dataSize(uint64_t bytes) {
    // Sizes an archive declares may pass what a qint64 holds.
    const auto shown = static_cast<qint64>(std::min<uint64_t>(bytes, std::numeric_limits<qint64>::max()));
    return QLocale().formattedDataSize(shown, 1, QLocale::DataSizeTraditionalFormat);
}

QString details(const ArchiveOutcome& outcome) {
    using Status = ArchiveOutcome::Status;
    // Each status returns from its own case, and Done returns an empty body. The empty string
    // after the switch answers a value outside the enum.
    switch (outcome.status) {
        case Status::Done:
            return {};
        case Status::Incomplete:
            return kom("Nie udało się odtworzyć plików") + QStringLiteral(":\n") + filesText(outcome.leftOut);
        case Status::Cancelled:
            return kom("Operacja została przerwana przez użytkownika!");
        case Status::ReadFailed:
            return withCause("Nie można odczytać pliku", outcome);
        case Status::WriteFailed:
            return withCause("Nie można zapisać pliku", outcome);
        case Status::DiskFull:
            return naming("Brak miejsca na dysku", outcome.path);
        case Status::NotEnoughRoom:
            return naming("Na dysku jest za mało miejsca na odtworzone dane", outcome.path) + QLatin1Char('\n') +
                   kom("Potrzeba %1, a wolne jest %2.").arg(dataSize(outcome.bytesNeeded), dataSize(outcome.bytesFree));
        case Status::NotAnArchive:
            return naming("Plik nie jest kopią bazy danych albo jest uszkodzony", outcome.path);
        case Status::UnsafeEntry:
            return naming("Kopia zawiera plik, który trafiłby poza wskazany folder", outcome.path);
        case Status::SymbolicLinkEntry:
            return naming("Kopia zawiera dowiązanie symboliczne, którego nie można odtworzyć", outcome.path);
        case Status::DuplicateEntry:
            return naming("Kopia zawiera dwa pliki o tej samej nazwie", outcome.path);
        case Status::Broken: {
            // Unlike the read and write cases, a missing cause is not left out here but replaced
            // by a generic phrase.
            const QString reason = FailureCauseText(outcome.cause);
            return naming("Praca nad plikiem została przerwana", outcome.path) + QStringLiteral("\n(") +
                   (reason.isEmpty() ? kom("nieoczekiwany błąd programu") : reason) + QLatin1Char(')');
        }
    }
    return {};
}

}  // namespace

QString ArchiveFailureMessage(const ArchiveOutcome& outcome, bool restore) {
    const QString heading =
        restore ? kom("Nie udało się odtworzyć danych z kopii!") : kom("Nie udało się utworzyć kopii!");
    return heading + QStringLiteral("\n\n") + details(outcome);
}

QString BackupEndMessage(const ArchiveOutcome& outcome) {
    using Status = ArchiveOutcome::Status;
    // Ok() is tested first. After it, any status other than Incomplete is a failure and gets the
    // backup heading.
    if (outcome.Ok()) return kom("Kopia została utworzona.");
    if (outcome.status != Status::Incomplete) return ArchiveFailureMessage(outcome, false);
    return kom("Kopia została utworzona, ale jest niepełna.") + QStringLiteral("\n\n") +
           kom("Nie ma w niej plików, których nie udało się odczytać") + QStringLiteral(":\n") +
           filesText(outcome.leftOut);
}

QString RestoreEndMessage(const ArchiveOutcome& outcome, const QString& target) {
    using Status = ArchiveOutcome::Status;
    // Only Done and Incomplete mean that data reached target; every other status gets the restore
    // heading.
    if (outcome.status != Status::Done && outcome.status != Status::Incomplete)
        return ArchiveFailureMessage(outcome, true);
    const char* heading =
        outcome.Ok() ? "Dane zostały odtworzone do folderu" : "Dane zostały odtworzone tylko częściowo do folderu";
    QString text = kom(heading) + QStringLiteral(":\n\n") + target + QStringLiteral("\n\n");
    if (!outcome.Ok()) text += details(outcome) + QStringLiteral("\n\n");
    // Only a restored database can be opened.
    if (!outcome.Ok() && !outcome.databaseRestored) return text + kom("Nie udało się odtworzyć bazy danych.");
    // Reached when the restore is Ok, or when entries were left out but the database file still
    // came back.
    return text + kom("Z menu Plik wybierz funkcję Zmień bazę danych.");
}
