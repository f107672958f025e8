/*
 * Reaches the desktop keyring from tests. A lookup runs secret-tool as a child process, and
 * cutting off rewrites this process's session bus variable.
 */
#include "support/keyring_session.h"

#include <QProcess>

std::optional<QString> SecretToolLookup(const QString& owner, const QString& name) {
    QProcess tool;
    tool.start(QStringLiteral("secret-tool"),
               {QStringLiteral("lookup"), QStringLiteral("owner"), owner, QStringLiteral("name"), name});
    // A timeout of 20 seconds, a crash or a non-zero exit all give nothing.
    if (!tool.waitForFinished(20000) || tool.exitStatus() != QProcess::NormalExit || tool.exitCode() != 0)
        return std::nullopt;
    return QString::fromUtf8(tool.readAllStandardOutput());
}

void CutOffKeyring() {
    qputenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/dokarium-test-bus");
}
