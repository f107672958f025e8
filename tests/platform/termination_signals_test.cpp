#include "platform/termination_signals.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

#include <csignal>

namespace {

void (*HandlerOf(int signalNumber))(int) {
    struct sigaction current {};
    sigaction(signalNumber, nullptr, &current);
    return current.sa_handler;
}

std::vector<int> Received(const QSignalSpy& spy) {
    std::vector<int> numbers;
    for (const QList<QVariant>& arguments : spy) numbers.push_back(arguments.at(0).toInt());
    return numbers;
}

extern "C" void IgnoreForTheTest(int) {}

TEST(TerminationSignals, EachSignalReachesTheEventLoopOnceInOrder) {
    TerminationSignals watch;
    QSignalSpy requested(&watch, &TerminationSignals::Requested);
    // Raised before the loop runs: they wait in the pipe.
    ASSERT_EQ(std::raise(SIGTERM), 0);
    ASSERT_EQ(std::raise(SIGHUP), 0);
    EXPECT_EQ(requested.count(), 0);
    ASSERT_TRUE(requested.wait(5000));
    if (requested.count() < 2) requested.wait(1000);
    ASSERT_EQ(std::raise(SIGINT), 0);
    while (requested.count() < 3 && requested.wait(5000)) {
    }
    EXPECT_EQ(Received(requested), (std::vector<int>{SIGTERM, SIGHUP, SIGINT}));
    // Each kind once: the same signal again would take its default action.
    for (const int signalNumber : TerminationSignals::kSignals) EXPECT_EQ(HandlerOf(signalNumber), SIG_DFL);
}

TEST(TerminationSignals, TheHandlersBeforeComeBackAfterTheWatch) {
    struct sigaction own {};
    own.sa_handler = IgnoreForTheTest;
    sigemptyset(&own.sa_mask);
    struct sigaction before[3];
    for (int i = 0; i < 3; ++i) sigaction(TerminationSignals::kSignals[i], &own, &before[i]);
    {
        TerminationSignals watch;
        for (const int signalNumber : TerminationSignals::kSignals)
            EXPECT_NE(HandlerOf(signalNumber), IgnoreForTheTest);
        QSignalSpy requested(&watch, &TerminationSignals::Requested);
        ASSERT_EQ(std::raise(SIGHUP), 0);
        ASSERT_TRUE(requested.wait(5000));
        // A second watch while one is installed is a mistake.
        EXPECT_THROW(TerminationSignals(), std::logic_error);
    }
    // Also the one SIGHUP had reset: the program's own handler is back.
    for (const int signalNumber : TerminationSignals::kSignals) EXPECT_EQ(HandlerOf(signalNumber), IgnoreForTheTest);
    for (int i = 0; i < 3; ++i) sigaction(TerminationSignals::kSignals[i], &before[i], nullptr);
}

}  // namespace
