/*
 * Lets a test rerun itself inside `unshare -rm`. The parent runs this same test binary, filtered
 * to the current test, with an environment variable naming a fresh temporary folder. It judges the
 * child by its exit code and by gtest's summary lines. In the child the variable is set, so
 * InPrivateMounts is true there and PrivateMountFolder gives that folder.
 */
#include "support/private_mounts.h"

#include "support/zip_test_tools.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

constexpr const char* kFolderVariable = "DOKARIUM_PRIVATE_MOUNTS";

}  // namespace

bool InPrivateMounts() {
    return qEnvironmentVariableIsSet(kFolderVariable);
}

QString PrivateMountFolder() {
    return QFile::decodeName(qgetenv(kFolderVariable)) + QLatin1Char('/');
}

void RunThisTestInPrivateMounts() {
    // A trial run of `true` shows whether namespaces may be made here before the child is started.
    if (RunTool(QStringLiteral("unshare"), {QStringLiteral("-rm"), QStringLiteral("true")}).exitCode != 0)
        GTEST_SKIP() << "no private user and mount namespace can be made here";
    const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
    const QString filter = QStringLiteral("--gtest_filter=%1.%2")
                               .arg(QString::fromUtf8(test->test_suite_name()), QString::fromUtf8(test->name()));
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    // The child inherits the variable. It is unset afterwards so that later tests in the parent
    // are not taken for children.
    qputenv(kFolderVariable, QFile::encodeName(folder.path()));
    const ToolRun child =
        RunTool(QStringLiteral("unshare"), {QStringLiteral("-rm"), QCoreApplication::applicationFilePath(), filter});
    qunsetenv(kFolderVariable);
    EXPECT_EQ(child.exitCode, 0) << child.output.toStdString();
    if (child.output.contains(QStringLiteral("[  SKIPPED ] 1 test")))
        GTEST_SKIP() << "skipped in the private namespace:\n" << child.output.toStdString();
    EXPECT_TRUE(child.output.contains(QStringLiteral("[  PASSED  ] 1 test."))) << child.output.toStdString();
}
