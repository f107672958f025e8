#pragma once

#include "output/sane_session.h"
#include "output/scanner_device.h"
#include "support/sane_test_config.h"

#include <QImage>
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <map>
#include <memory>

// An engine test with SANE's virtual scanner (the test process's private
// configuration: the `test` backend alone, with two devices, "test:0" and
// "test:1"), its test.conf changed by ConfigSettings() for the test, and the
// library let go after the test, so that the next one starts it anew.
class SaneFixture : public ::testing::Test {
protected:
    // Settings of test.conf for this fixture (see SaneTestConfig).
    virtual std::map<QByteArray, QByteArray> ConfigSettings() const { return {}; }

    void SetUp() override {
        ASSERT_FALSE(SaneSession::IsRunning());
        Config = std::make_unique<SaneTestConfig>(ConfigSettings());
        ASSERT_TRUE(Folder.isValid());
    }

    void TearDown() override {
        SaneSession::ReleaseProgramSession();
        EXPECT_FALSE(SaneSession::IsRunning()) << "a device was left open";
        Config.reset();
    }

    // test:0 open, with the options given set (e.g. {"mode", "Color"}).
    std::unique_ptr<ScannerDevice> OpenTestScanner(const std::vector<std::pair<QByteArray, QVariant>>& options = {}) {
        QString error;
        auto device = ScannerDevice::Open("test:0", error);
        EXPECT_TRUE(device) << error.toStdString();
        for (const auto& [name, value] : options) {
            if (device) {
                EXPECT_TRUE(device->SetValue(name, value, error)) << name.toStdString() << ": " << error.toStdString();
            }
        }
        return device;
    }

    // What `scanimage` itself reads from test:0 with the same options, as a
    // PNG it writes: the reference for the pixels.
    QImage Scanimage(const QStringList& options) {
        const QString png = Folder.filePath(QStringLiteral("scanimage.png"));
        QProcess process;
        process.start(QStringLiteral("scanimage"),
                      QStringList{QStringLiteral("-d"), QStringLiteral("test:0"), QStringLiteral("--format=png"),
                                  QStringLiteral("-o"), png} +
                          options);
        EXPECT_TRUE(process.waitForFinished(60000));
        EXPECT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
        return QImage(png);
    }

    QTemporaryDir Folder;

private:
    std::unique_ptr<SaneTestConfig> Config;
};
