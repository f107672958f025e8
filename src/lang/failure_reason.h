#pragma once

#include <QString>

#include <exception>
#include <vector>

// Why an operation failed, as the user is told it. Every window and engine
// that names a reason goes through here: the adapters over each library
// (errno, Qt's file and image errors, SQLite, libcurl, libzip, libharu) turn
// their own codes into a FailureReason, and FailureReasonText() gives its
// Polish text from the catalogue (section "KOM"). A library's own words are
// kept only for a failure no reason fits.
enum class FailureReason {
    None,  // nothing known beyond the failure itself

    // Files and disks.
    DiskFull,            // ENOSPC, EDQUOT
    NoPermission,        // EACCES, EPERM
    ReadOnlyFileSystem,  // EROFS
    NotFound,            // ENOENT: the file or folder does not exist
    AlreadyExists,       // EEXIST: a file or folder of that name is there
    NotAFolder,          // ENOTDIR
    IsAFolder,           // EISDIR
    DiskError,           // EIO
    NameTooLong,         // ENAMETOOLONG
    FileTooLarge,        // EFBIG
    DanglingLink,        // a symbolic link whose file does not exist
    NotARegularFile,     // a device, a named pipe or a socket where a file was expected

    // Images and PDF.
    NotAnImage,     // no image format recognises the file
    DamagedImage,   // an image format recognises it, but it does not decode
    ImageTooLarge,  // beyond the bound the program decodes whole images within
    PageTooLarge,   // beyond the largest page a PDF may have
    OutOfMemory,

    // Networks: mail and the update check.
    ServerNotFound,         // the host name does not resolve
    ConnectionRefused,      // nothing listens there
    TimedOut,               // the server stopped answering
    CertificateNotTrusted,  // the server's certificate does not verify
    EncryptionFailed,       // TLS could not be set up
    EncryptionNotOffered,   // a login needs an encrypted connection, the server offers none
    LoginRefused,           // the server refused the login or password
    SenderRefused,          // the server refused the sender's address
    RecipientRefused,       // the server refused a recipient
    MessageRefused,         // the server refused the message itself
    ConnectionLost,         // the connection broke off

    // ZIP archives.
    NotAZip,           // the file is not a ZIP archive, or its directory is damaged
    DamagedEntry,      // an entry's data fails its check or does not unpack
    UnsupportedEntry,  // an entry is encrypted or packed by a method not known here

    // The archive database.
    DatabaseReadOnly,  // the database file cannot be written
    DatabaseDamaged,   // the database file is not a database or is damaged
    DatabaseBusy,      // another program holds the database

    // The desktop keyring.
    KeyringUnavailable,  // no keyring service on the session bus
    KeyringRefused,      // locked and not unlocked (its prompt cancelled), or it refused
    KeyringNoAnswer,     // no answer within the time limit

    Other  // none of the above: the library's own text is all there is
};

// A reason with the library's own words beside it, for the last resort.
struct FailureCause {
    FailureReason reason = FailureReason::None;
    QString libraryText;

    bool Known() const { return reason != FailureReason::None && reason != FailureReason::Other; }
};

// A file an operation had to leave out (an image not placed in a PDF, an
// attachment not added, a file not restored) and why.
struct FailedFile {
    QString path;
    FailureCause cause;
};

// The reason for a system error number (errno); Other for one no reason fits,
// None for 0.
FailureReason ReasonOfSystemError(int error);

// The cause for a system error number, with the system's own text as the
// last resort.
FailureCause CauseOfSystemError(int error);

// The reason's Polish text, lower case, without a full stop ("brak miejsca na
// dysku"); "" for None and Other.
QString FailureReasonText(FailureReason reason);

// The cause's text: its reason's, else the library's own words, else "".
QString FailureCauseText(const FailureCause& cause);

// `frame` followed by the cause in brackets when there is one:
// "Nie można zapisać pliku (brak miejsca na dysku)".
QString WithFailureCause(const QString& frame, const FailureCause& cause);

// What the user is told of an exception that ended a task (nullptr for one
// that is not a std::exception): its own message, which the program's own
// exceptions word in Polish; for memory that ran out, "Nie udało się
// dokończyć tej czynności (brak pamięci)"; with no message, "Wystąpił
// nieoczekiwany błąd programu." — never an empty text.
QString ExceptionText(const std::exception* error);

// The files one to a line, each with its cause in brackets; after `shown`
// of them the rest is counted on one last line ("... i 12 innych plików"),
// unless only one is left, which is listed.
QString FailedFilesText(const std::vector<FailedFile>& files, int shown = 10);
