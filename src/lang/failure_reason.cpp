/*
 * Maps system error numbers, exceptions and FailureCause values to the Polish texts the user
 * reads, all looked up in the catalogue's "KOM" section. ReasonOfSystemError sorts an errno into a
 * FailureReason, and CauseOfSystemError adds the errno's symbolic name when the reason is Other.
 * FailureReasonText and FailureCauseText turn a cause into words, and WithFailureCause appends
 * those words in brackets to a frame. ExceptionText and FailedFilesText build whole messages on
 * top of WithFailureCause, so every text here can be translated.
 */
#include "lang/failure_reason.h"

#include "lang/lang_admin.h"

#include <QStringList>

#include <cerrno>
#include <cstring>
#include <new>
#include <stdexcept>
#include <system_error>

namespace {

// The Polish text serves as both the catalogue key and the fallback, so a language whose file
// lacks the entry still shows the Polish wording.
QString kom(const char* text) {
    return gLangAdmin.Text(QStringLiteral("KOM"), QString::fromUtf8(text));
}

}  // namespace

// Each listed errno maps to one reason; any number not listed lands on Other, which
// CauseOfSystemError then names.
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
        case EREMOTEIO:  // a network disk's server failed to read or write
            return FailureReason::DiskError;
        case ENAMETOOLONG:
            return FailureReason::NameTooLong;
        case EFBIG:
        case EOVERFLOW:
            return FailureReason::FileTooLarge;
        case ELOOP:
            return FailureReason::LinkLoop;
        case EBUSY:
        case ETXTBSY:
            return FailureReason::FileBusy;
        case EMFILE:
        case ENFILE:
            return FailureReason::TooManyOpenFiles;
        case ENOTSUP:  // also EOPNOTSUPP
        case ENOSYS:
        case ENOLCK:  // a network disk without file locks
            return FailureReason::NotSupported;
        case ENOTEMPTY:
            return FailureReason::FolderNotEmpty;
        case ENOMEDIUM:
            return FailureReason::NoMedium;
        case ENODEV:
        case ENXIO:
            return FailureReason::DeviceGone;
        case ESTALE:
            return FailureReason::StaleNetworkFile;
        case ENOTCONN:
            return FailureReason::NetworkDiskGone;
        case ENETUNREACH:
        case EHOSTUNREACH:
        case ENETDOWN:
        case EHOSTDOWN:
            return FailureReason::NetworkUnreachable;
        case ENOMEM:
            return FailureReason::OutOfMemory;
        case ETIMEDOUT:
            return FailureReason::TimedOut;
        case ECONNREFUSED:
            return FailureReason::ConnectionRefused;
        case ECONNRESET:
        case ECONNABORTED:
        case ENETRESET:
        case EPIPE:
            return FailureReason::ConnectionLost;
        default:
            return FailureReason::Other;
    }
}

QString SystemErrorName(int error) {
    const char* name = strerrorname_np(error);
    // strerrorname_np gives null for a number it has no name for, and such a number N is shown as
    // "errno N".
    return name != nullptr ? QString::fromLatin1(name) : QStringLiteral("errno %1").arg(error);
}

// Only Other carries a code. 0 gives None with no code, ENOSPC gives DiskFull with no code, and an
// errno the switch does not list gives Other with its name, which FailureCauseText shows in its
// general text.
FailureCause CauseOfSystemError(int error) {
    FailureCause cause{ReasonOfSystemError(error), {}};
    if (cause.reason == FailureReason::Other) cause.code = SystemErrorName(error);
    return cause;
}

// None and Other return empty text so that WithFailureCause adds no brackets for them. The return
// after the switch serves a value cast from an integer outside the enumeration.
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
        case FailureReason::LinkLoop:
            return kom("dowiązania symboliczne w ścieżce tworzą pętlę");
        case FailureReason::FileBusy:
            return kom("plik lub urządzenie jest zajęte przez inny program");
        case FailureReason::TooManyOpenFiles:
            return kom("otwartych jest za dużo plików");
        case FailureReason::NotSupported:
            return kom("dysk nie obsługuje tej operacji");
        case FailureReason::FolderNotEmpty:
            return kom("folder nie jest pusty");
        case FailureReason::NoMedium:
            return kom("w napędzie nie ma nośnika");
        case FailureReason::DeviceGone:
            return kom("dysk lub urządzenie zostało odłączone");
        case FailureReason::StaleNetworkFile:
            return kom("plik na dysku sieciowym przestał być dostępny");
        case FailureReason::NetworkDiskGone:
            return kom("dysk sieciowy został odłączony");
        case FailureReason::NetworkUnreachable:
            return kom("sieć lub serwer jest nieosiągalny");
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
        case FailureReason::DatabaseRefused:
            return kom("baza danych odrzuciła zapis");
    }
    return {};
}

QString FailureCauseText(const FailureCause& cause) {
    // The key keeps the %1 placeholder so one catalogue entry serves every code, and arg fills it
    // in after the lookup, in whichever language answered. Other without a code falls through to
    // FailureReasonText and yields empty text.
    if (cause.reason == FailureReason::Other && !cause.code.isEmpty()) return kom("błąd o kodzie %1").arg(cause.code);
    return FailureReasonText(cause.reason);
}

QString WithFailureCause(const QString& frame, const FailureCause& cause) {
    const QString text = FailureCauseText(cause);
    // An empty cause text returns the frame alone, so None or an unnamed Other never shows as
    // empty brackets.
    return text.isEmpty() ? frame : frame + QStringLiteral(" (") + text + QLatin1Char(')');
}

QString ExceptionText(const std::exception* error) {
    const QString unfinished = kom("Nie udało się dokończyć tej czynności");
    // dynamic_cast on a null pointer yields null, so nullptr fails every test below and ends with
    // the general unexpected-error text.
    if (dynamic_cast<const std::bad_alloc*>(error))
        return WithFailureCause(unfinished, {FailureReason::OutOfMemory, {}});
    // Its text is the library's, in English; its code says why.
    if (const auto* system = dynamic_cast<const std::system_error*>(error)) {
        // This test must come before the runtime_error one below, because std::system_error (and
        // std::filesystem::filesystem_error under it) derives from std::runtime_error. Without
        // that order, its English what() would reach the user.
        const std::error_code& code = system->code();
        // Only the generic and system categories hold errno values, so only those go through
        // CauseOfSystemError. A value of any other category means something else and is named with
        // its category, so value 3 of a category named X gives "X 3".
        if (code.category() == std::generic_category() || code.category() == std::system_category())
            return WithFailureCause(unfinished, CauseOfSystemError(code.value()));
        return WithFailureCause(
            unfinished, {FailureReason::Other, QStringLiteral("%1 %2").arg(QString::fromLatin1(code.category().name()),
                                                                           QString::number(code.value()))});
    }
    // The program's own exceptions are runtime errors worded in Polish; the
    // standard library's others (a logic error, a bad cast) are English.
    const QString text =
        dynamic_cast<const std::runtime_error*>(error) ? QString::fromUtf8(error->what()).trimmed() : QString();
    // trimmed() makes a message of only spaces or line breaks count as none, so the answer is
    // never empty.
    return text.isEmpty() ? kom("Wystąpił nieoczekiwany błąd programu.") : text;
}

QString FailedFilesText(const std::vector<FailedFile>& files, int shown) {
    QStringList lines;
    const int count = static_cast<int>(files.size());
    // A line that counts one more file is no shorter than that file's own.
    if (count == shown + 1) shown = count;
    // Both bounds are needed because shown may exceed the count; an empty list joins to an empty
    // string.
    for (int i = 0; i < count && i < shown; ++i) lines << WithFailureCause(files[i].path, files[i].cause);
    if (count > shown)
        lines << gLangAdmin.Text(QStringLiteral("KOM"), QStringLiteral("... i %1 innych plików")).arg(count - shown);
    return lines.join(QLatin1Char('\n'));
}
