// The backup window's job runs a backup or a restore on a thread of its own;
// a work that breaks off on an exception is told with what failed.
#include "windows/archive_job.h"

#include "windows/archive_messages.h"

#include <QTest>

#include <gtest/gtest.h>

#include <cerrno>
#include <functional>
#include <new>
#include <optional>
#include <stdexcept>
#include <system_error>

namespace {

const QString kArchive = QStringLiteral("/home/anna/Kopie/dokarium_kopia_2024-03-01 10-00-00.zip");

// Runs the work in a job and returns what the job finished with.
ArchiveOutcome RunJob(const ArchiveJob::Work& work) {
    ArchiveJob job;
    std::optional<ArchiveOutcome> finished;
    QObject::connect(&job, &ArchiveJob::Finished, [&](const ArchiveOutcome& outcome) { finished = outcome; });
    EXPECT_TRUE(job.Start(kArchive, work));
    EXPECT_TRUE(QTest::qWaitFor([&] { return finished.has_value(); }, 10000));
    return finished.value_or(ArchiveOutcome{});
}

struct ExceptionCase {
    const char* label;
    std::function<void()> work;
    QString reason;  // as the message gives it in brackets
};

void PrintTo(const ExceptionCase& exception, std::ostream* out) {
    *out << exception.label;
}

class ArchiveJobException : public ::testing::TestWithParam<ExceptionCase> {};

TEST_P(ArchiveJobException, WorkEndedByAnExceptionIsToldWithTheArchiveAndWhatFailed) {
    const ArchiveOutcome outcome = RunJob([](const ArchiveCallbacks&) -> ArchiveOutcome {
        GetParam().work();
        return {};
    });

    EXPECT_EQ(outcome.status, ArchiveOutcome::Status::Broken);
    EXPECT_EQ(outcome.path, kArchive);
    EXPECT_EQ(ArchiveFailureMessage(outcome, false).toStdString(),
              (QStringLiteral("Nie udało się utworzyć kopii!\n\nPraca nad plikiem została przerwana:\n") + kArchive +
               QStringLiteral("\n(") + GetParam().reason + QLatin1Char(')'))
                  .toStdString());
}

INSTANTIATE_TEST_SUITE_P(
    Exceptions, ArchiveJobException,
    ::testing::Values(
        ExceptionCase{"memory", [] { throw std::bad_alloc(); }, QStringLiteral("brak pamięci")},
        ExceptionCase{"system_error", [] { throw std::system_error(EIO, std::generic_category(), "read"); },
                      QStringLiteral("błąd odczytu lub zapisu na dysku")},
        // Their own words are a library's English: never shown.
        ExceptionCase{"other_exception", [] { throw std::length_error("vector::_M_default_append"); },
                      QStringLiteral("nieoczekiwany błąd programu")},
        ExceptionCase{"no_std_exception", [] { throw 42; }, QStringLiteral("nieoczekiwany błąd programu")}),
    [](const ::testing::TestParamInfo<ExceptionCase>& info) { return std::string(info.param.label); });

TEST(ArchiveJob, WorkThatEndsNormallyFinishesWithItsOwnOutcome) {
    const ArchiveOutcome outcome = RunJob([](const ArchiveCallbacks&) {
        return ArchiveOutcome::Failure(ArchiveOutcome::Status::NotAnArchive, kArchive);
    });
    EXPECT_EQ(outcome.status, ArchiveOutcome::Status::NotAnArchive);
}

}  // namespace
