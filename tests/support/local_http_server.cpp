/*
 * Runs a Python HTTP server as a child process and talks to it only through files in a temporary
 * folder handed to it. The files reply, status and hang set what it answers, and requests.log
 * holds what it received. The constructor waits for the server's first output line, which carries
 * the port; when that never comes, Port_ stays 0 and Started() is false.
 */
#include "support/local_http_server.h"

#include <QFile>

#ifndef DOKARIUM_SOURCE_DIR
#error "DOKARIUM_SOURCE_DIR must name the source tree"
#endif

LocalHttpServer::LocalHttpServer() {
    Process.setProgram(QStringLiteral("/usr/bin/python3"));
    Process.setArguments({QStringLiteral(DOKARIUM_SOURCE_DIR "tests/support/http_reply_server.py"), Folder.path()});
    Process.start();
    if (!Process.waitForStarted(10000) || !Process.waitForReadyRead(10000)) return;
    Port_ = Process.readLine().trimmed().toInt();
}

LocalHttpServer::~LocalHttpServer() {
    Stop();
}

QString LocalHttpServer::BaseUrl() const {
    return QStringLiteral("http://127.0.0.1:%1/").arg(Port_);
}

void LocalHttpServer::SetReply(const QByteArray& body, int status) {
    QFile reply(Folder.filePath(QStringLiteral("reply")));
    if (reply.open(QIODevice::WriteOnly | QIODevice::Truncate)) reply.write(body);
    QFile code(Folder.filePath(QStringLiteral("status")));
    if (code.open(QIODevice::WriteOnly | QIODevice::Truncate)) code.write(QByteArray::number(status));
}

void LocalHttpServer::SetHanging(bool hanging) {
    QFile flag(Folder.filePath(QStringLiteral("hang")));
    // Only whether the file exists counts; opening it WriteOnly creates it empty.
    if (hanging)
        flag.open(QIODevice::WriteOnly);
    else
        flag.remove();
}

QStringList LocalHttpServer::Requests() const {
    QFile log(Folder.filePath(QStringLiteral("requests.log")));
    if (!log.open(QIODevice::ReadOnly)) return {};
    QStringList lines = QString::fromUtf8(log.readAll()).split(QLatin1Char('\n'));
    lines.removeAll(QString());
    return lines;
}

QStringList LocalHttpServer::RequestPaths() const {
    QStringList paths;
    // The text before the first tab of each "<path>\t<Accept>" line is the path.
    for (const QString& request : Requests()) paths << request.section(QLatin1Char('\t'), 0, 0);
    return paths;
}

void LocalHttpServer::Stop() {
    // The server is killed, not asked to end; the wait returns once the process is gone, or after
    // five seconds.
    if (Process.state() == QProcess::NotRunning) return;
    Process.kill();
    Process.waitForFinished(5000);
}
