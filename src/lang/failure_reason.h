#pragma once

#include <QString>

#include <exception>
#include <vector>

// Why an operation failed, as the user is told it. Every window and engine
// that names a reason goes through here: the adapters over each library
// (errno, Qt's file and image errors, SQLite, libcurl, libzip, libharu) turn
// their own codes into a FailureReason, and FailureReasonText() gives its
// Polish text from the catalogue (section "KOM"). A library's own words never
// reach the user: a failure no reason fits is told in a general Polish text
// with the name of its code ("błąd o kodzie EXDEV").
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
    LinkLoop,            // ELOOP: symbolic links that lead in a circle, or too many of them
    FileBusy,            // EBUSY, ETXTBSY: another program holds the file or device
    TooManyOpenFiles,    // EMFILE, ENFILE
    NotSupported,        // ENOTSUP, ENOSYS, ENOLCK: the disk cannot do what was asked
    FolderNotEmpty,      // ENOTEMPTY
    NoMedium,            // ENOMEDIUM: no disc or card in the drive
    DeviceGone,          // ENODEV, ENXIO: the disk or device is not attached any more

    // Network disks (NFS, SMB, sshfs and other mounted folders).
    StaleNetworkFile,    // ESTALE: the server no longer knows the file
    NetworkDiskGone,     // ENOTCONN: the mounted folder lost its server
    NetworkUnreachable,  // ENETUNREACH, EHOSTUNREACH, ENETDOWN, EHOSTDOWN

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
    DatabaseRefused,   // the database refused the record (a constraint or trigger of its own)

    // The desktop keyring.
    KeyringUnavailable,  // no keyring service on the session bus
    KeyringRefused,      // locked and not unlocked (its prompt cancelled), or it refused
    KeyringNoAnswer,     // no answer within the time limit

    Other  // none of the above: only the code's name is known
};

// A reason, and for Other the name of the code no reason fits, as its
// library names it ("EXDEV", "CURLE_SEND_FAIL_REWIND", "ZIP_ER_INTERNAL",
// "SQLITE_MISMATCH"): a name, never the library's prose.
struct FailureCause {
    FailureReason reason = FailureReason::None;
    QString code;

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

// The cause for a system error number; for one no reason fits, Other with
// the error's symbolic name ("EXDEV").
FailureCause CauseOfSystemError(int error);

// The symbolic name of a system error number ("ELOOP"), "errno N" for a
// number the system has no name for.
QString SystemErrorName(int error);

// The reason's Polish text, lower case, without a full stop ("brak miejsca na
// dysku"); "" for None and Other.
QString FailureReasonText(FailureReason reason);

// The cause's text: its reason's; for Other with a code, the general text
// naming it ("błąd o kodzie EXDEV"); else "".
QString FailureCauseText(const FailureCause& cause);

// `frame` followed by the cause in brackets when there is one:
// "Nie można zapisać pliku (brak miejsca na dysku)".
QString WithFailureCause(const QString& frame, const FailureCause& cause);

// What the user is told of an exception that ended a task (nullptr for one
// that is not a std::exception): the message of a std::runtime_error, which
// the program's own exceptions word in Polish; for memory that ran out or a
// system error (std::system_error, std::filesystem::filesystem_error), "Nie
// udało się dokończyć tej czynności" with the reason; for any other (the
// standard library's, in English) or one with no message, "Wystąpił
// nieoczekiwany błąd programu." — never an empty text.
QString ExceptionText(const std::exception* error);

// The files one to a line, each with its cause in brackets; after `shown`
// of them the rest is counted on one last line ("... i 12 innych plików"),
// unless only one is left, which is listed.
QString FailedFilesText(const std::vector<FailedFile>& files, int shown = 10);
