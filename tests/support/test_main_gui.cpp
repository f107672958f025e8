#include "support/test_environment.h"

#include "windows/dokarium_application.h"

#include <gtest/gtest.h>

#include <cstdio>

namespace {

// Handlers catch their own exceptions (handler_guard.h). An exception that
// reaches the application object crossed Qt's event delivery: the test in
// which that happened fails.
class EscapedExceptionCheck : public ::testing::EmptyTestEventListener {
public:
    void OnTestStart(const ::testing::TestInfo&) override { before_ = DokariumApplication::EscapedExceptions(); }
    void OnTestEnd(const ::testing::TestInfo& test) override {
        const int escaped = DokariumApplication::EscapedExceptions() - before_;
        if (escaped == 0) return;
        std::fprintf(stderr,
                     "%s.%s: %d exception(s) crossed Qt's event delivery; run the handler through "
                     "ConnectHandler or RunHandler (windows/handler_guard.h)\n",
                     test.test_suite_name(), test.name(), escaped);
        failed = true;
    }
    bool failed = false;

private:
    int before_ = 0;
};

}  // namespace

int main(int argc, char** argv) {
    PrepareTestEnvironment();
    // The program's own application object, so that GUI tests see events
    // delivered as the program delivers them.
    DokariumApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    auto* check = new EscapedExceptionCheck;  // owned by gtest
    ::testing::UnitTest::GetInstance()->listeners().Append(check);
    const int result = RUN_ALL_TESTS();
    return result != 0 || check->failed ? 1 : 0;
}
