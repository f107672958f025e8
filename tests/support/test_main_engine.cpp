#include "support/test_environment.h"

#include <QGuiApplication>

#include <gtest/gtest.h>

// For the capture and output engines: images, fonts and painting need a
// QGuiApplication; nothing here may need a widget.
int main(int argc, char** argv) {
    PrepareTestEnvironment();
    QGuiApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
