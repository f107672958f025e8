#include "support/test_environment.h"

#include "windows/dokarium_application.h"

#include <gtest/gtest.h>

int main(int argc, char** argv) {
    PrepareTestEnvironment();
    // The program's own application object, so that GUI tests see exceptions
    // escaping event handlers handled as the program handles them.
    DokariumApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
