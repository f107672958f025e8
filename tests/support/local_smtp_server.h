#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

// A real SMTP server on 127.0.0.1 for tests: /usr/bin/python3 running
// tests/support/smtp_test_server.py (aiosmtpd) on a free port. By default it
// requires STARTTLS with a certificate for 127.0.0.1 signed by a CA of its
// own (made with openssl; CaFile() names it) and a login with User() and
// Password(). The test reads back what the server received. The bare
// servers (DropInData, SilentInData, TrickleAfterData, StopReadingInData)
// speak plain SMTP without a login.
class LocalSmtpServer {
public:
    struct Options {
        bool Tls = true;            // a certificate, STARTTLS required before mail commands
        bool ImplicitTls = false;   // TLS from the first byte instead of STARTTLS
        bool Login = true;          // a login required (taken in the clear when Tls is off)
        QStringList Refused;        // recipients answered 550
        bool DropInData = false;    // a bare server that hangs up once DATA has begun
        bool SilentInData = false;  // a bare server that takes the message and never answers
        // A bare server that takes the message and then answers one
        // continuation line a second, never ending its reply.
        bool TrickleAfterData = false;
        // A bare server that reads the start of the message and then stops
        // reading, the connection left open.
        bool StopReadingInData = false;
        // With Tls: the certificate is self-signed and names another host
        // ("relay.lan"), as the one a mail relay installed with its
        // defaults offers; no CA file vouches for it.
        bool SelfSigned = false;
    };

    LocalSmtpServer();
    explicit LocalSmtpServer(const Options& options);
    ~LocalSmtpServer();
    LocalSmtpServer(const LocalSmtpServer&) = delete;
    LocalSmtpServer& operator=(const LocalSmtpServer&) = delete;

    bool Started() const { return Port_ > 0; }
    int Port() const { return Port_; }
    // The PEM file of the CA that signed the server's certificate (no file
    // for a self-signed one).
    QString CaFile() const;
    QString User() const { return QStringLiteral("nadawca"); }
    QString Password() const { return QStringLiteral("Tajne hasło ż"); }

    // Messages received so far, in order.
    int MessageCount() const;
    // The DATA bytes of message `index` (from 0), dot-unstuffed.
    QByteArray RawMessage(int index) const;
    // Its envelope: "mail_from" and "rcpt_tos".
    QJsonObject Envelope(int index) const;

    // The verbs of the commands the server received, in order ("EHLO",
    // "STARTTLS", "AUTH", "MAIL", ...), from every connection.
    QStringList Commands() const;

    // Message `index` read back by Python's email package
    // (tests/support/mail_parse.py): the decoded fields, the body and the
    // attachments, whose decoded bytes AttachmentBytes gives.
    QJsonObject Parse(int index) const;
    static QByteArray AttachmentBytes(const QJsonObject& parsed, int attachment);

    // Ends the server; its port then refuses connections.
    void Stop();

private:
    bool MakeCertificates();
    bool MakeSelfSignedCertificate();

    QTemporaryDir Folder;
    QProcess Process;
    int Port_ = 0;
};

// A port of 127.0.0.1 where nothing listens (bound and released again).
int UnusedLocalPort();
