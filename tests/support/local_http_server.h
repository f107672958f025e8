#pragma once

#include <QByteArray>
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>

// A real HTTP server on 127.0.0.1 for tests: /usr/bin/python3 running
// tests/support/http_reply_server.py on a free port. The test sets the reply
// and reads back the requests the server received.
class LocalHttpServer {
public:
    LocalHttpServer();
    ~LocalHttpServer();
    LocalHttpServer(const LocalHttpServer&) = delete;
    LocalHttpServer& operator=(const LocalHttpServer&) = delete;

    bool Started() const { return Port_ > 0; }
    int Port() const { return Port_; }
    // "http://127.0.0.1:<port>/"
    QString BaseUrl() const;

    // What every following request gets.
    void SetReply(const QByteArray& body, int status = 200);
    // While set, requests get no answer (a server that has gone silent).
    void SetHanging(bool hanging);

    // Each request received, in order: "<path>\t<Accept header>".
    QStringList Requests() const;
    // Just the paths (with their query).
    QStringList RequestPaths() const;

    // Ends the server; its port then refuses connections.
    void Stop();

private:
    QTemporaryDir Folder;
    QProcess Process;
    int Port_ = 0;
};
