/*
 * Tests how errors become Polish reason texts. System error numbers, Qt file errors and SQLite
 * codes are each mapped to a FailureCause holding a reason and a code name. FailureCauseText words
 * that cause, and WithFailureCause appends it in brackets to a message. FailedFilesText lists
 * failed files with their causes. ExceptionText words exceptions. Throughout, no English text from
 * the system, Qt, SQLite or the standard library may show through. A code with no fitting reason
 * is shown as "błąd o kodzie" followed by its name.
 */
#include "lang/failure_reason.h"
#include "lang/database_failure.h"
#include "lang/file_failure.h"
#include "platform/database_error.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <locale.h>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <new>
#include <stdexcept>
#include <system_error>

namespace {

// One error number and the Polish text expected for it, written as UTF-8.
struct SystemErrorCase {
    int error;
    const char* text;
};

class SystemErrorTexts : public ::testing::TestWithParam<SystemErrorCase> {};

TEST_P(SystemErrorTexts, SayTheReasonInPolish) {
    const SystemErrorCase& c = GetParam();
    EXPECT_EQ(FailureCauseText(CauseOfSystemError(c.error)), QString::fromUtf8(c.text));
}

// Several numbers share a text: ENOSPC and EDQUOT both mean a full disk, and EIO and EREMOTEIO
// both mean a read or write error. EXDEV has no reason and is shown by its name. Zero gives an
// empty text.
INSTANTIATE_TEST_SUITE_P(Errno, SystemErrorTexts,
                         ::testing::Values(SystemErrorCase{ENOSPC, "brak miejsca na dysku"},
                                           SystemErrorCase{EDQUOT, "brak miejsca na dysku"},
                                           SystemErrorCase{EACCES, "brak uprawnień"},
                                           SystemErrorCase{EROFS, "dysk jest tylko do odczytu"},
                                           SystemErrorCase{ENOENT, "plik lub folder nie istnieje"},
                                           SystemErrorCase{EEXIST, "plik lub folder o tej nazwie już istnieje"},
                                           // What links and network disks answer.
                                           SystemErrorCase{ELOOP, "dowiązania symboliczne w ścieżce tworzą pętlę"},
                                           SystemErrorCase{ESTALE, "plik na dysku sieciowym przestał być dostępny"},
                                           SystemErrorCase{ENOTCONN, "dysk sieciowy został odłączony"},
                                           SystemErrorCase{EIO, "błąd odczytu lub zapisu na dysku"},
                                           SystemErrorCase{EREMOTEIO, "błąd odczytu lub zapisu na dysku"},
                                           SystemErrorCase{EHOSTUNREACH, "sieć lub serwer jest nieosiągalny"},
                                           SystemErrorCase{EBUSY, "plik lub urządzenie jest zajęte przez inny program"},
                                           SystemErrorCase{ENOTSUP, "dysk nie obsługuje tej operacji"},
                                           SystemErrorCase{ENODEV, "dysk lub urządzenie zostało odłączone"},
                                           SystemErrorCase{ENOMEDIUM, "w napędzie nie ma nośnika"},
                                           // One no reason fits is named.
                                           SystemErrorCase{EXDEV, "błąd o kodzie EXDEV"}, SystemErrorCase{0, ""}));

// The system's English words for an error, as strerror gives them.
QString EnglishText(int error) {
    // A C locale made once, so that strerror_l gives the English text whatever locale the process
    // runs in.
    static const locale_t english = newlocale(LC_ALL_MASK, "C", nullptr);
    return QString::fromLocal8Bit(strerror_l(error, english));
}

// Every error number the system has: a Polish reason or the general text
// with the error's name, never the system's English words.
TEST(FailureCause, EverySystemErrorIsToldInPolish) {
    // For each number from 1 to 133, the text must not be empty and must not contain the English
    // strerror text in any case. When the reason is Other, the text must be exactly the fallback
    // with the error's name.
    for (int error = 1; error <= 133; ++error) {
        const QString text = FailureCauseText(CauseOfSystemError(error));
        SCOPED_TRACE(SystemErrorName(error).toStdString());
        EXPECT_FALSE(text.isEmpty());
        EXPECT_FALSE(text.contains(EnglishText(error), Qt::CaseInsensitive)) << text.toStdString();
        if (CauseOfSystemError(error).reason == FailureReason::Other) {
            EXPECT_EQ(text, QStringLiteral("błąd o kodzie ") + SystemErrorName(error));
        }
    }
    // SystemErrorName gives the symbolic name of a known number and "errno" followed by the number
    // for an unknown one.
    EXPECT_EQ(SystemErrorName(ELOOP), QStringLiteral("ELOOP"));
    EXPECT_EQ(SystemErrorName(100000), QStringLiteral("errno 100000"));
}

// Other with a code name gives the fallback text. A known reason ignores its code name. Other with
// no name gives an empty text, so an empty cause adds nothing to a message.
TEST(FailureCause, ShowsACodeNoReasonFitsByItsNameOnly) {
    EXPECT_EQ(FailureCauseText({FailureReason::Other, QStringLiteral("CURLE_SEND_FAIL_REWIND")}),
              QStringLiteral("błąd o kodzie CURLE_SEND_FAIL_REWIND"));
    EXPECT_EQ(FailureCauseText({FailureReason::DiskFull, QStringLiteral("ENOSPC")}),
              QStringLiteral("brak miejsca na dysku"));
    EXPECT_EQ(FailureCauseText({FailureReason::Other, {}}), QString());
}

// The example users met: a file reached through symbolic links that lead in
// a circle, opened through Qt (whose error text is the system's).
TEST(FileFailure, ALinkLoopIsToldInPolish) {
    QTemporaryDir folder;
    const QString a = folder.filePath(QStringLiteral("a.pdf")), b = folder.filePath(QStringLiteral("b.pdf"));
    // a links to b and b links to a, so opening a fails with the system's loop error.
    ASSERT_TRUE(QFile::link(b, a));
    ASSERT_TRUE(QFile::link(a, b));
    QFile file(a);
    ASSERT_FALSE(file.open(QIODevice::ReadOnly));
    // errno is passed straight from the failed open, before any later call can overwrite it.
    const FailureCause cause = CauseOfFileError(file, errno);
    EXPECT_EQ(cause.reason, FailureReason::LinkLoop);
    EXPECT_EQ(WithFailureCause(QStringLiteral("Nie można otworzyć pliku"), cause),
              QStringLiteral("Nie można otworzyć pliku (dowiązania symboliczne w ścieżce tworzą pętlę)"));
}

// Qt's own file errors, with no system error behind them, are named, never
// told in Qt's English words.
TEST(FileFailure, QtsOwnErrorIsNamed) {
    // Both files are made first, so the copy fails only because the target already exists. With no
    // errno passed, the cause is named by Qt's error value.
    QTemporaryDir folder;
    const QString source = folder.filePath(QStringLiteral("a.txt")), target = folder.filePath(QStringLiteral("b.txt"));
    for (const QString& path : {source, target}) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    QFile file(source);
    ASSERT_FALSE(file.copy(target));  // Qt refuses to replace the target
    ASSERT_EQ(file.error(), QFileDevice::CopyError);
    const FailureCause cause = CauseOfFileError(file);
    EXPECT_EQ(FailureCauseText(cause), QStringLiteral("błąd o kodzie CopyError")) << file.errorString().toStdString();
}

// Every SQLite result code: a reason, or the code's name; never SQLite's
// own words.
TEST(DatabaseFailure, EveryCodeIsToldInPolish) {
    // Walks SQLite's primary result codes from SQLITE_INTERNAL to SQLITE_WARNING. SQLite's English
    // text goes into both message fields, so any text that leaks through would show in the result.
    for (int code = SQLITE_INTERNAL; code <= SQLITE_WARNING; ++code) {
        const QString english = QString::fromUtf8(sqlite3_errstr(code));
        const FailureCause cause = CauseOfDatabaseError(DatabaseError(english, english, {}, code));
        SCOPED_TRACE(english.toStdString());
        EXPECT_FALSE(FailureCauseText(cause).isEmpty());
        EXPECT_FALSE(FailureCauseText(cause).contains(english, Qt::CaseInsensitive));
    }
    // SQLITE_MISMATCH has no fitting reason, so it is named.
    const QString mismatch = QString::fromUtf8(sqlite3_errstr(SQLITE_MISMATCH));
    EXPECT_EQ(FailureCauseText(CauseOfDatabaseError(DatabaseError(mismatch, mismatch, {}, SQLITE_MISMATCH))),
              QStringLiteral("błąd o kodzie SQLITE_MISMATCH"));
    // An I/O failure names the system's error behind it.
    EXPECT_EQ(
        CauseOfDatabaseError(DatabaseError(QStringLiteral("disk I/O error"), {}, {}, SQLITE_IOERR_READ, ESTALE)).reason,
        FailureReason::StaleNetworkFile);
    // When a system error number follows the SQLite code, that number decides the reason. EXDEV
    // has none, so the text names EXDEV rather than the SQLite code.
    EXPECT_EQ(FailureCauseText(CauseOfDatabaseError(
                  DatabaseError(QStringLiteral("unable to open database file"), {}, {}, SQLITE_CANTOPEN, EXDEV))),
              QStringLiteral("błąd o kodzie EXDEV"));
}

// A cause is appended after a space in brackets. An empty cause leaves the message unchanged.
TEST(FailureCause, FollowsTheFrameInBrackets) {
    EXPECT_EQ(WithFailureCause(QStringLiteral("Nie można zapisać pliku"), CauseOfSystemError(ENOSPC)),
              QStringLiteral("Nie można zapisać pliku (brak miejsca na dysku)"));
    EXPECT_EQ(WithFailureCause(QStringLiteral("Nie można zapisać pliku"), {}),
              QStringLiteral("Nie można zapisać pliku"));
}

}  // namespace

namespace {

// Up to the given number of files are listed, one per line with its cause, and the rest are
// counted in a final line. Four files with a limit of two list two and count two.
TEST(FailedFiles, ListsEachWithItsReasonAndCountsTheRest) {
    std::vector<FailedFile> files;
    for (int i = 1; i <= 4; ++i) files.push_back({QStringLiteral("/a/%1.jpg").arg(i), CauseOfSystemError(ENOENT)});
    EXPECT_EQ(FailedFilesText(files, 2), QStringLiteral("/a/1.jpg (plik lub folder nie istnieje)\n"
                                                        "/a/2.jpg (plik lub folder nie istnieje)\n"
                                                        "... i 2 innych plików"));
    // One file more than is shown is listed, never counted as "1 innych".
    files.resize(3);
    EXPECT_EQ(FailedFilesText(files, 2), QStringLiteral("/a/1.jpg (plik lub folder nie istnieje)\n"
                                                        "/a/2.jpg (plik lub folder nie istnieje)\n"
                                                        "/a/3.jpg (plik lub folder nie istnieje)"));
    // Two files give two lines joined by one newline, with no count line and no trailing newline.
    files.resize(2);
    EXPECT_EQ(FailedFilesText(files, 2).count(QLatin1Char('\n')), 1);
}

// A failure that escaped every handler is still told in words the user can
// read: never an empty box, never the standard library's "std::bad_alloc".
TEST(ExceptionText, NamesMemoryAndNeverLeavesTheTextEmpty) {
    // bad_alloc is shown as the general frame with the memory reason. A null exception, or one
    // with an empty message, gives the general unexpected-error text. A runtime_error carrying its
    // own message is shown verbatim.
    const std::bad_alloc memory;
    EXPECT_EQ(ExceptionText(&memory), QStringLiteral("Nie udało się dokończyć tej czynności (brak pamięci)"));
    EXPECT_EQ(ExceptionText(nullptr), QStringLiteral("Wystąpił nieoczekiwany błąd programu."));
    const std::runtime_error empty("");
    EXPECT_EQ(ExceptionText(&empty), QStringLiteral("Wystąpił nieoczekiwany błąd programu."));
    const std::runtime_error own("Nie można zapisać pliku: /a/b.pdf");
    EXPECT_EQ(ExceptionText(&own), QStringLiteral("Nie można zapisać pliku: /a/b.pdf"));
}

// The standard library words its exceptions in English: a system error is
// told by its reason, any other in the general Polish text.
TEST(ExceptionText, NeverShowsTheStandardLibrarysEnglish) {
    QTemporaryDir folder;
    // encodeName gives the path in the file system's byte encoding, the form std::filesystem takes
    // here.
    const std::filesystem::path loop = QFile::encodeName(folder.filePath(QStringLiteral("loop"))).toStdString();
    // A link pointing at itself, so asking for its size throws filesystem_error carrying the
    // system's loop error.
    std::filesystem::create_symlink(loop, loop);
    try {
        (void)std::filesystem::file_size(loop);
        ADD_FAILURE() << "a link to itself has a size";
    } catch (const std::filesystem::filesystem_error& error) {
        EXPECT_EQ(
            ExceptionText(&error),
            QStringLiteral("Nie udało się dokończyć tej czynności (dowiązania symboliczne w ścieżce tworzą pętlę)"));
    }
    // A system_error in the system category is told by the reason for its number, here the
    // disconnected network disk.
    const std::system_error network(ENOTCONN, std::system_category(), "read");
    EXPECT_EQ(ExceptionText(&network),
              QStringLiteral("Nie udało się dokończyć tej czynności (dysk sieciowy został odłączony)"));
    // out_of_range's English message is dropped in favour of the general text.
    const std::out_of_range range("vector::_M_range_check: __n (which is 3) >= this->size() (which is 2)");
    EXPECT_EQ(ExceptionText(&range), QStringLiteral("Wystąpił nieoczekiwany błąd programu."));
}

}  // namespace
