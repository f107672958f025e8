#include "lang/failure_reason.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <new>
#include <stdexcept>

namespace {

struct SystemErrorCase {
    int error;
    const char* text;
};

class SystemErrorTexts : public ::testing::TestWithParam<SystemErrorCase> {};

TEST_P(SystemErrorTexts, SayTheReasonInPolish) {
    const SystemErrorCase& c = GetParam();
    EXPECT_EQ(FailureCauseText(CauseOfSystemError(c.error)), QString::fromUtf8(c.text));
}

INSTANTIATE_TEST_SUITE_P(Errno, SystemErrorTexts,
                         ::testing::Values(SystemErrorCase{ENOSPC, "brak miejsca na dysku"},
                                           SystemErrorCase{EDQUOT, "brak miejsca na dysku"},
                                           SystemErrorCase{EACCES, "brak uprawnień"},
                                           SystemErrorCase{EROFS, "dysk jest tylko do odczytu"},
                                           SystemErrorCase{ENOENT, "plik lub folder nie istnieje"},
                                           SystemErrorCase{EEXIST, "plik lub folder o tej nazwie już istnieje"},
                                           SystemErrorCase{0, ""}));

TEST(FailureCause, KeepsTheLibrarysWordsOnlyWhenNoReasonFits) {
    EXPECT_EQ(FailureCauseText({FailureReason::Other, QStringLiteral("Weird failure")}),
              QStringLiteral("Weird failure"));
    EXPECT_EQ(FailureCauseText({FailureReason::DiskFull, QStringLiteral("No space left on device")}),
              QStringLiteral("brak miejsca na dysku"));
    // An errno no reason fits still says something.
    EXPECT_FALSE(FailureCauseText(CauseOfSystemError(EXDEV)).isEmpty());
}

TEST(FailureCause, FollowsTheFrameInBrackets) {
    EXPECT_EQ(WithFailureCause(QStringLiteral("Nie można zapisać pliku"), CauseOfSystemError(ENOSPC)),
              QStringLiteral("Nie można zapisać pliku (brak miejsca na dysku)"));
    EXPECT_EQ(WithFailureCause(QStringLiteral("Nie można zapisać pliku"), {}),
              QStringLiteral("Nie można zapisać pliku"));
}

}  // namespace

namespace {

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
    files.resize(2);
    EXPECT_EQ(FailedFilesText(files, 2).count(QLatin1Char('\n')), 1);
}

// A failure that escaped every handler is still told in words the user can
// read: never an empty box, never the standard library's "std::bad_alloc".
TEST(ExceptionText, NamesMemoryAndNeverLeavesTheTextEmpty) {
    const std::bad_alloc memory;
    EXPECT_EQ(ExceptionText(&memory), QStringLiteral("Nie udało się dokończyć tej czynności (brak pamięci)"));
    EXPECT_EQ(ExceptionText(nullptr), QStringLiteral("Wystąpił nieoczekiwany błąd programu."));
    const std::runtime_error empty("");
    EXPECT_EQ(ExceptionText(&empty), QStringLiteral("Wystąpił nieoczekiwany błąd programu."));
    const std::runtime_error own("Nie można zapisać pliku: /a/b.pdf");
    EXPECT_EQ(ExceptionText(&own), QStringLiteral("Nie można zapisać pliku: /a/b.pdf"));
}

}  // namespace
