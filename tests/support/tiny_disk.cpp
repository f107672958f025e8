#include "support/tiny_disk.h"

#include "support/zip_test_tools.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <sys/mount.h>

namespace {

constexpr const char* kFolderVariable = "DOKARIUM_TINY_DISK";

bool mountTinyDisk() {
    const QByteArray folder = qgetenv(kFolderVariable);
    const QByteArray options = "size=" + QByteArray::number(kTinyDiskBytes);
    return ::mount("tmpfs", folder.constData(), "tmpfs", 0, options.constData()) == 0;
}

}  // namespace

bool OnTinyDisk() {
    if (!qEnvironmentVariableIsSet(kFolderVariable)) return false;
    static const bool mounted = mountTinyDisk();
    EXPECT_TRUE(mounted) << "the tmpfs could not be mounted";
    return mounted;
}

QString TinyDiskFolder() {
    return QFile::decodeName(qgetenv(kFolderVariable)) + QLatin1Char('/');
}

void RunThisTestOnTinyDisk() {
    if (RunTool(QStringLiteral("unshare"), {QStringLiteral("-rm"), QStringLiteral("true")}).exitCode != 0)
        GTEST_SKIP() << "no private user and mount namespace can be made here";
    const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
    const QString filter = QStringLiteral("--gtest_filter=%1.%2")
                               .arg(QString::fromUtf8(test->test_suite_name()), QString::fromUtf8(test->name()));
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    qputenv(kFolderVariable, QFile::encodeName(folder.path()));
    const ToolRun child =
        RunTool(QStringLiteral("unshare"), {QStringLiteral("-rm"), QCoreApplication::applicationFilePath(), filter});
    qunsetenv(kFolderVariable);
    EXPECT_EQ(child.exitCode, 0) << child.output.toStdString();
    EXPECT_TRUE(child.output.contains(QStringLiteral("[  PASSED  ] 1 test."))) << child.output.toStdString();
}
