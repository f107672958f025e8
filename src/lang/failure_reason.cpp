#include "lang/failure_reason.h"

#include "lang/lang_admin.h"

#include <QStringList>

#include <cerrno>
#include <cstring>
#include <new>

namespace {

QString kom(const char* text) {
    return gLangAdmin.Text(QStringLiteral("KOM"), QString::fromUtf8(text));
}

}  // namespace

FailureReason ReasonOfSystemError(int error) {
    switch (error) {
        case 0:
            return FailureReason::None;
        case ENOSPC:
        case EDQUOT:
            return FailureReason::DiskFull;
        case EACCES:
        case EPERM:
            return FailureReason::NoPermission;
        case EROFS:
            return FailureReason::ReadOnlyFileSystem;
        case ENOENT:
            return FailureReason::NotFound;
        case EEXIST:
            return FailureReason::AlreadyExists;
        case ENOTDIR:
            return FailureReason::NotAFolder;
        case EISDIR:
            return FailureReason::IsAFolder;
        case EIO:
            return FailureReason::DiskError;
        case ENAMETOOLONG:
            return FailureReason::NameTooLong;
        case EFBIG:
            return FailureReason::FileTooLarge;
        case ENOMEM:
            return FailureReason::OutOfMemory;
        case ETIMEDOUT:
            return FailureReason::TimedOut;
        case ECONNREFUSED:
            return FailureReason::ConnectionRefused;
        case ECONNRESET:
        case EPIPE:
            return FailureReason::ConnectionLost;
        default:
            return FailureReason::Other;
    }
}

FailureCause CauseOfSystemError(int error) {
    FailureCause cause{ReasonOfSystemError(error), {}};
    if (cause.reason == FailureReason::Other) cause.libraryText = QString::fromLocal8Bit(std::strerror(error));
    return cause;
}

QString FailureReasonText(FailureReason reason) {
    switch (reason) {
        case FailureReason::None:
        case FailureReason::Other:
            return {};
        case FailureReason::DiskFull:
            return kom("brak miejsca na dysku");
        case FailureReason::NoPermission:
            return kom("brak uprawnień");
        case FailureReason::ReadOnlyFileSystem:
            return kom("dysk jest tylko do odczytu");
        case FailureReason::NotFound:
            return kom("plik lub folder nie istnieje");
        case FailureReason::AlreadyExists:
            return kom("plik lub folder o tej nazwie już istnieje");
        case FailureReason::NotAFolder:
            return kom("ścieżka nie prowadzi do folderu");
        case FailureReason::IsAFolder:
            return kom("to jest folder, a nie plik");
        case FailureReason::DiskError:
            return kom("błąd odczytu lub zapisu na dysku");
        case FailureReason::NameTooLong:
            return kom("nazwa pliku jest za długa");
        case FailureReason::FileTooLarge:
            return kom("plik jest za duży");
        case FailureReason::DanglingLink:
            return kom("plik, do którego prowadzi dowiązanie, nie istnieje");
        case FailureReason::NotARegularFile:
            return kom("to nie jest zwykły plik");
        case FailureReason::NotAnImage:
            return kom("plik nie jest obrazem");
        case FailureReason::DamagedImage:
            return kom("obraz jest uszkodzony");
        case FailureReason::ImageTooLarge:
            return kom("obraz jest za duży");
        case FailureReason::PageTooLarge:
            return kom("strona jest za duża");
        case FailureReason::OutOfMemory:
            return kom("brak pamięci");
        case FailureReason::ServerNotFound:
            return kom("nie znaleziono serwera");
        case FailureReason::ConnectionRefused:
            return kom("serwer odmówił połączenia");
        case FailureReason::TimedOut:
            return kom("serwer nie odpowiada w wyznaczonym czasie");
        case FailureReason::CertificateNotTrusted:
            return kom("certyfikat serwera nie jest zaufany");
        case FailureReason::EncryptionFailed:
            return kom("nie udało się nawiązać szyfrowanego połączenia");
        case FailureReason::EncryptionNotOffered:
            return kom("serwer nie oferuje szyfrowanego połączenia, a bez niego nie można wysłać loginu i hasła");
        case FailureReason::LoginRefused:
            return kom("serwer odrzucił login lub hasło");
        case FailureReason::SenderRefused:
            return kom("serwer odrzucił adres nadawcy");
        case FailureReason::RecipientRefused:
            return kom("serwer odrzucił adres odbiorcy");
        case FailureReason::MessageRefused:
            return kom("serwer odrzucił wiadomość");
        case FailureReason::ConnectionLost:
            return kom("połączenie zostało przerwane");
        case FailureReason::NotAZip:
            return kom("plik nie jest archiwum ZIP albo jest uszkodzony");
        case FailureReason::DamagedEntry:
            return kom("plik w archiwum jest uszkodzony");
        case FailureReason::UnsupportedEntry:
            return kom("plik w archiwum jest zaszyfrowany albo spakowany nieznaną metodą");
        case FailureReason::DatabaseReadOnly:
            return kom("baza danych jest tylko do odczytu");
        case FailureReason::DatabaseDamaged:
            return kom("plik bazy danych jest uszkodzony");
        case FailureReason::DatabaseBusy:
            return kom("baza danych jest zajęta przez inny program");
        case FailureReason::KeyringUnavailable:
            return kom("nie znaleziono systemowego magazynu haseł");
        case FailureReason::KeyringRefused:
            return kom("magazyn haseł jest zablokowany albo odmówił dostępu");
        case FailureReason::KeyringNoAnswer:
            return kom("magazyn haseł nie odpowiedział w wyznaczonym czasie");
    }
    return {};
}

QString FailureCauseText(const FailureCause& cause) {
    const QString text = FailureReasonText(cause.reason);
    return text.isEmpty() ? cause.libraryText.trimmed() : text;
}

QString WithFailureCause(const QString& frame, const FailureCause& cause) {
    const QString text = FailureCauseText(cause);
    return text.isEmpty() ? frame : frame + QStringLiteral(" (") + text + QLatin1Char(')');
}

QString ExceptionText(const std::exception* error) {
    if (dynamic_cast<const std::bad_alloc*>(error))
        return WithFailureCause(kom("Nie udało się dokończyć tej czynności"), {FailureReason::OutOfMemory, {}});
    const QString text = error ? QString::fromUtf8(error->what()).trimmed() : QString();
    return text.isEmpty() ? kom("Wystąpił nieoczekiwany błąd programu.") : text;
}

QString FailedFilesText(const std::vector<FailedFile>& files, int shown) {
    QStringList lines;
    const int count = static_cast<int>(files.size());
    // A line that counts one more file is no shorter than that file's own.
    if (count == shown + 1) shown = count;
    for (int i = 0; i < count && i < shown; ++i) lines << WithFailureCause(files[i].path, files[i].cause);
    if (count > shown)
        lines << gLangAdmin.Text(QStringLiteral("KOM"), QStringLiteral("... i %1 innych plików")).arg(count - shown);
    return lines.join(QLatin1Char('\n'));
}
