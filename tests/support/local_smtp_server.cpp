/*
 * Starts a Python SMTP server as a child process for tests and reads back, from a temporary
 * folder, what it received. The constructor builds the arguments from Options. When TLS is asked
 * for, it first makes certificates with openssl in that folder, then reads the port from the
 * server's first output line. The readers use the server's numbered files N.eml and N.json,
 * counted from 1, and Parse runs a second Python script over one message. UnusedLocalPort finds a
 * loopback port where nothing listens.
 */
#include "support/local_smtp_server.h"

#include "support/private_home.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>

#include <netinet/in.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <unistd.h>
#include <csignal>

#ifndef DOKARIUM_SOURCE_DIR
#error "DOKARIUM_SOURCE_DIR must name the source tree"
#endif

namespace {

// One limit, thirty seconds, serves the openssl runs, the server's start and port line, the parser
// and Stop.
constexpr int kProcessWaitMs = 30000;

// Runs in the given folder so that relative file names land there. Output is merged, and only a
// finished run with a normal exit and exit code 0 counts as success.
bool RunOpenssl(const QString& folder, const QStringList& arguments) {
    QProcess openssl;
    openssl.setWorkingDirectory(folder);
    openssl.setProcessChannelMode(QProcess::MergedChannels);
    openssl.start(QStringLiteral("openssl"), arguments);
    return openssl.waitForFinished(kProcessWaitMs) && openssl.exitStatus() == QProcess::NormalExit &&
           openssl.exitCode() == 0;
}

}  // namespace

LocalSmtpServer::LocalSmtpServer() : LocalSmtpServer(Options{}) {}

LocalSmtpServer::LocalSmtpServer(const Options& options) {
    QStringList arguments{QStringLiteral(DOKARIUM_SOURCE_DIR "tests/support/smtp_test_server.py"), Folder.path()};
    // The bare modes are checked in this order, so when several are set only the first counts.
    // Each of them skips TLS, login and refused recipients entirely.
    if (options.DropInData) {
        arguments << QStringLiteral("--drop-in-data");
    } else if (options.SilentInData) {
        arguments << QStringLiteral("--silent-in-data");
    } else if (options.TrickleAfterData) {
        arguments << QStringLiteral("--trickle-after-data");
    } else if (options.StopReadingInData) {
        arguments << QStringLiteral("--stop-reading-in-data");
    } else {
        if (options.Tls || options.ImplicitTls) {
            // A certificate failure returns before the server starts, leaving Port_ at 0 so that
            // Started() is false.
            if (!(options.SelfSigned ? MakeSelfSignedCertificate() : MakeCertificates())) return;
            arguments << QStringLiteral("--cert") << Folder.filePath(QStringLiteral("server.pem"))
                      << QStringLiteral("--key") << Folder.filePath(QStringLiteral("server.key"));
        }
        if (options.ImplicitTls) arguments << QStringLiteral("--implicit-tls");
        if (options.Login)
            arguments << QStringLiteral("--user") << User() << QStringLiteral("--password") << Password();
        // One pair per recipient: Refused {a, b} gives --refuse a --refuse b.
        for (const QString& refused : options.Refused) arguments << QStringLiteral("--refuse") << refused;
    }
    Process.setProgram(QStringLiteral("/usr/bin/python3"));
    Process.setArguments(arguments);
    // Only stderr is forwarded, which keeps stdout free for the port line read below.
    Process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    // The server ends with the test, also when the test crashes.
    Process.setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGKILL); });
    Process.start();
    if (!Process.waitForStarted(kProcessWaitMs) || !Process.waitForReadyRead(kProcessWaitMs)) return;
    Port_ = Process.readLine().trimmed().toInt();
}

LocalSmtpServer::~LocalSmtpServer() {
    Stop();
}

// Three openssl steps, each needing the one before. The first makes a CA key and a self-signed CA
// certificate, the second a server key and a request for localhost, and the third the server
// certificate, signed by that CA, with server.ext adding localhost and 127.0.0.1. Keys are
// unencrypted P-256, and certificates last two days.
bool LocalSmtpServer::MakeCertificates() {
    const QString folder = Folder.path();
    const QStringList ecKey{QStringLiteral("-newkey"), QStringLiteral("ec"), QStringLiteral("-pkeyopt"),
                            QStringLiteral("ec_paramgen_curve:prime256v1"), QStringLiteral("-nodes")};
    // The extension file is written first, so a failure to write it stops the work before any
    // openssl run.
    if (!WriteFileBytes(Folder.filePath(QStringLiteral("server.ext")),
                        "subjectAltName=DNS:localhost,IP:127.0.0.1\nbasicConstraints=CA:FALSE\n"
                        "extendedKeyUsage=serverAuth\n"))
        return false;
    return RunOpenssl(
               folder,
               QStringList{QStringLiteral("req"), QStringLiteral("-x509")} + ecKey +
                   QStringList{QStringLiteral("-keyout"), QStringLiteral("ca.key"), QStringLiteral("-out"),
                               QStringLiteral("ca.pem"), QStringLiteral("-days"), QStringLiteral("2"),
                               QStringLiteral("-subj"), QStringLiteral("/CN=Dokarium Test CA"),
                               QStringLiteral("-addext"), QStringLiteral("basicConstraints=critical,CA:TRUE"),
                               QStringLiteral("-addext"), QStringLiteral("keyUsage=critical,keyCertSign,cRLSign")}) &&
           RunOpenssl(folder, QStringList{QStringLiteral("req"), QStringLiteral("-new")} + ecKey +
                                  QStringList{QStringLiteral("-keyout"), QStringLiteral("server.key"),
                                              QStringLiteral("-out"), QStringLiteral("server.csr"),
                                              QStringLiteral("-subj"), QStringLiteral("/CN=localhost")}) &&
           RunOpenssl(folder,
                      {QStringLiteral("x509"), QStringLiteral("-req"), QStringLiteral("-in"),
                       QStringLiteral("server.csr"), QStringLiteral("-CA"), QStringLiteral("ca.pem"),
                       QStringLiteral("-CAkey"), QStringLiteral("ca.key"), QStringLiteral("-set_serial"),
                       QStringLiteral("2"), QStringLiteral("-days"), QStringLiteral("2"), QStringLiteral("-extfile"),
                       QStringLiteral("server.ext"), QStringLiteral("-out"), QStringLiteral("server.pem")});
}

// A single run writes an RSA key and a self-signed certificate for another host name straight to
// server.key and server.pem, so no ca.pem is made.
bool LocalSmtpServer::MakeSelfSignedCertificate() {
    return RunOpenssl(
        Folder.path(),
        {QStringLiteral("req"), QStringLiteral("-x509"), QStringLiteral("-newkey"), QStringLiteral("rsa:2048"),
         QStringLiteral("-nodes"), QStringLiteral("-keyout"), QStringLiteral("server.key"), QStringLiteral("-out"),
         QStringLiteral("server.pem"), QStringLiteral("-days"), QStringLiteral("2"), QStringLiteral("-subj"),
         QStringLiteral("/CN=relay.lan"), QStringLiteral("-addext"), QStringLiteral("subjectAltName=DNS:relay.lan")});
}

QString LocalSmtpServer::CaFile() const {
    return Folder.filePath(QStringLiteral("ca.pem"));
}

// Counts the .json files, one per received message, as they stand at the moment of the call.
int LocalSmtpServer::MessageCount() const {
    return static_cast<int>(QDir(Folder.path()).entryList({QStringLiteral("*.json")}, QDir::Files).size());
}

// The files count from 1 and the indices from 0, e.g. index 0 reads 1.eml; a missing file gives
// empty bytes.
QByteArray LocalSmtpServer::RawMessage(int index) const {
    return ReadFileBytes(Folder.filePath(QStringLiteral("%1.eml").arg(index + 1)));
}

QJsonObject LocalSmtpServer::Envelope(int index) const {
    return QJsonDocument::fromJson(ReadFileBytes(Folder.filePath(QStringLiteral("%1.json").arg(index + 1)))).object();
}

QStringList LocalSmtpServer::Commands() const {
    return QString::fromLatin1(ReadFileBytes(Folder.filePath(QStringLiteral("commands.txt"))))
        .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

// Each message gets its own output folder, e.g. index 2 writes into parsed_3. A parser that does
// not finish in time, or whose output is not a JSON object, gives an empty object.
QJsonObject LocalSmtpServer::Parse(int index) const {
    const QString out = Folder.filePath(QStringLiteral("parsed_%1").arg(index + 1));
    QDir().mkpath(out);
    QProcess parser;
    parser.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    parser.start(QStringLiteral("/usr/bin/python3"), {QStringLiteral(DOKARIUM_SOURCE_DIR "tests/support/mail_parse.py"),
                                                      Folder.filePath(QStringLiteral("%1.eml").arg(index + 1)), out});
    if (!parser.waitForFinished(kProcessWaitMs)) return {};
    return QJsonDocument::fromJson(parser.readAllStandardOutput()).object();
}

// The "file" entry names a file the parser wrote. A missing index or key gives an empty path,
// which ReadFileBytes cannot open, so the result is empty bytes.
QByteArray LocalSmtpServer::AttachmentBytes(const QJsonObject& parsed, int attachment) {
    return ReadFileBytes(parsed.value(QStringLiteral("attachments"))
                             .toArray()
                             .at(attachment)
                             .toObject()
                             .value(QStringLiteral("file"))
                             .toString());
}

void LocalSmtpServer::Stop() {
    if (Process.state() == QProcess::NotRunning) return;
    Process.kill();
    Process.waitForFinished(kProcessWaitMs);
}

// Binding to port 0 lets the kernel pick a free port, which getsockname reads back. Any failing
// step gives 0.
int UnusedLocalPort() {
    const int socketHandle = ::socket(AF_INET, SOCK_STREAM, 0);
    if (socketHandle < 0) return 0;
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof(address);
    int port = 0;
    if (::bind(socketHandle, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0 &&
        ::getsockname(socketHandle, reinterpret_cast<sockaddr*>(&address), &length) == 0)
        port = ntohs(address.sin_port);
    ::close(socketHandle);
    return port;
}
