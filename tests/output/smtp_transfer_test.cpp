// Sending over SMTP to a real local server (aiosmtpd with its own CA,
// STARTTLS and a login), then reading what it received with Python's email
// package.

#include "output/smtp_transfer.h"
#include "output/mail_message.h"
#include "support/local_smtp_server.h"
#include "support/private_home.h"
#include "support/qt_printers.h"
#include "support/unresolvable_host.h"

#include <QFile>
#include <QJsonArray>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <functional>
#include <iostream>
#include <thread>
#include <vector>

namespace {

// Non-ASCII names and subject, and a subject long enough to need several encoded words. The body
// has a line starting with a dot, trailing spaces, an equals sign and a run of 1200 ż characters
// on one line. Each of these must come through the transfer unchanged.
MailMessage PolishMessage() {
    MailMessage message;
    message.SenderName = QStringLiteral("Biuro Łódź");
    message.SenderAddress = QStringLiteral("biuro@example.org");
    message.To = QStringLiteral("Józef Kowalski <jozef@example.org>");
    message.Cc = QStringLiteral("kopia@example.org");
    message.Subject = QStringLiteral(
        "Informacja dotycząca dokumentu: Faktura/03 — zażółć gęślą jaźń, ŻÓŁĆ GĘŚLĄ "
        "JAŹŃ, a subject long enough to need several encoded words");
    message.Body = QStringLiteral(
                       "Witam,\r\n\r\nW załączeniu przesyłam załączniki dotyczące dokumentu: Faktura/03.\r\n"
                       ".kropka na początku\r\nspacje na końcu   \r\nrównanie a=b\r\n") +
                   QString(1200, QChar(u'ż')) + QStringLiteral("\r\nPozdrawiam,");
    return message;
}

// An account for the local server, using its port, its login and its CA file, so that its
// certificate is trusted. The connect limit is 20 s, and the security defaults to required
// STARTTLS.
SmtpAccount AccountFor(const LocalSmtpServer& server, SmtpSecurity security = SmtpSecurity::StartTlsRequired) {
    SmtpAccount account;
    account.Host = QStringLiteral("127.0.0.1");
    account.Port = server.Port();
    account.User = server.User();
    account.Password = server.Password();
    account.Security = security;
    account.CaFile = server.CaFile();
    account.Limits.ConnectMs = 20000;
    return account;
}

// Streams the message through SendMailMessage. When given, sent gets every progress byte count in
// order, and total gets the stream's full size, which the last count should equal.
SmtpOutcome Send(const SmtpAccount& account, const MailMessage& message, std::vector<qint64>* sent = nullptr,
                 qint64* total = nullptr) {
    MailMessageStream stream(message);
    if (total) *total = stream.TotalSize();
    return SendMailMessage(account, EnvelopeOf(message), stream, [sent](qint64 bytes, qint64) {
        if (sent) sent->push_back(bytes);
    });
}

QString Text(const QJsonObject& object, const char* key) {
    return object.value(QLatin1String(key)).toString();
}

// Kilobytes of a /proc/self/status line ("VmHWM", "VmRSS").
qint64 StatusKiB(const char* key) {
    const QByteArray status = ReadFileBytes(QStringLiteral("/proc/self/status"));
    for (const QByteArray& line : status.split('\n')) {
        // For a line like "VmRSS:   12345 kB", the text after the colon is trimmed to "12345 kB"
        // and its first word gives 12345. -1 means that no such line was found.
        if (line.startsWith(QByteArray(key) + ':'))
            return line.mid(qstrlen(key) + 1).trimmed().split(' ')[0].toLongLong();
    }
    return -1;
}

// Gives each test a temporary folder for attachment files, which is removed together with the
// fixture.
class SmtpTransferTest : public ::testing::Test {
protected:
    // Returns the full path even if the write failed; the failure is recorded by the EXPECT.
    QString MakeFile(const QString& name, const QByteArray& bytes) {
        const QString path = Folder.filePath(name);
        EXPECT_TRUE(WriteFileBytes(path, bytes));
        return path;
    }

    QTemporaryDir Folder;
};

}  // namespace

// SSL on port 465 means implicit TLS, and SSL on any other port means required STARTTLS. Without
// SSL, STARTTLS is used only if the server offers it.
TEST(SmtpSecurityChoice, SslMeansImplicitTlsOn465AndRequiredStartTlsElsewhere) {
    EXPECT_EQ(SmtpSecurityFor(true, 465), SmtpSecurity::ImplicitTls);
    EXPECT_EQ(SmtpSecurityFor(true, 587), SmtpSecurity::StartTlsRequired);
    EXPECT_EQ(SmtpSecurityFor(true, 25), SmtpSecurity::StartTlsRequired);
    EXPECT_EQ(SmtpSecurityFor(false, 465), SmtpSecurity::StartTlsIfOffered);
    EXPECT_EQ(SmtpSecurityFor(false, 587), SmtpSecurity::StartTlsIfOffered);
}

TEST_F(SmtpTransferTest, PolishTextsAttachmentsAndCopyArriveExactly) {
    LocalSmtpServer server;
    ASSERT_TRUE(server.Started());
    MailMessage message = PolishMessage();
    QByteArray binary(100000, Qt::Uninitialized);
    // Fills the file with bytes that change along its length, so the attachment carries non-text
    // content through the encoding.
    for (int i = 0; i < binary.size(); ++i) binary[i] = static_cast<char>(i * 13 + (i >> 9));
    // Four attachments: a binary one, a name with Polish letters, a name more than 30 characters
    // long with a space in it, and an empty file.
    message.Attachments = {MakeFile(QStringLiteral("umowa_1.pdf"), binary),
                           MakeFile(QStringLiteral("załącznik_2.jpg"), "\xff\xd8\xff jpeg"),
                           MakeFile(QString(30, QChar(u'ż')) + QStringLiteral(" długa nazwa_3.png"), "png"),
                           MakeFile(QStringLiteral("pusty_4.txt"), QByteArray())};

    std::vector<qint64> progress;
    qint64 total = 0;
    const SmtpOutcome outcome = Send(AccountFor(server), message, &progress, &total);
    ASSERT_TRUE(outcome.Sent) << outcome.Error.toStdString();
    EXPECT_TRUE(outcome.Error.isEmpty());
    ASSERT_EQ(server.MessageCount(), 1);

    const QJsonObject envelope = server.Envelope(0);
    EXPECT_EQ(Text(envelope, "mail_from"), QStringLiteral("biuro@example.org"));
    // Both the To and the Cc address become envelope recipients, without their display names.
    EXPECT_EQ(envelope.value(QStringLiteral("rcpt_tos")).toArray(),
              QJsonArray({QStringLiteral("jozef@example.org"), QStringLiteral("kopia@example.org")}));

    const QJsonObject mail = server.Parse(0);
    EXPECT_EQ(Text(mail, "subject"), message.Subject);
    // The parser returns the body with \n line ends, so the sent CRLFs are turned into LFs before
    // the comparison.
    EXPECT_EQ(Text(mail, "body"), QString(message.Body).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    EXPECT_EQ(Text(mail, "body_charset"), QStringLiteral("utf-8"));
    EXPECT_EQ(Text(mail, "from_name"), QStringLiteral("Biuro Łódź"));
    EXPECT_EQ(Text(mail, "from_address"), QStringLiteral("biuro@example.org"));
    EXPECT_EQ(Text(mail, "to"), QStringLiteral("Józef Kowalski <jozef@example.org>"));
    EXPECT_EQ(Text(mail, "cc"), QStringLiteral("kopia@example.org"));
    EXPECT_EQ(Text(mail, "mime_version"), QStringLiteral("1.0"));
    EXPECT_EQ(Text(mail, "content_type"), QStringLiteral("multipart/mixed"));
    EXPECT_FALSE(Text(mail, "date").isEmpty());
    EXPECT_TRUE(Text(mail, "message_id").endsWith(QStringLiteral("@example.org>")));
    EXPECT_EQ(mail.value(QStringLiteral("defects")).toInt(), 0);
    // No line of the encoded message may exceed 78 characters, and that includes the
    // 1200-character body line.
    EXPECT_LE(mail.value(QStringLiteral("longest_line")).toInt(), 78);

    const QJsonArray attachments = mail.value(QStringLiteral("attachments")).toArray();
    ASSERT_EQ(attachments.size(), message.Attachments.size());
    for (int i = 0; i < attachments.size(); ++i) {
        const QJsonObject part = attachments.at(i).toObject();
        // The expected name is the part of the path after the last slash.
        const QString name = message.Attachments.at(i).section(QLatin1Char('/'), -1);
        EXPECT_EQ(Text(part, "filename"), name);
        EXPECT_EQ(Text(part, "name"), name);  // the older parameter, read on its own
        // Each attachment decodes to exactly the bytes of its file, the empty one included.
        EXPECT_EQ(LocalSmtpServer::AttachmentBytes(mail, i), ReadFileBytes(message.Attachments.at(i))) << i;
    }
    EXPECT_EQ(Text(attachments.at(0).toObject(), "content_type"), QStringLiteral("application/pdf"));
    EXPECT_EQ(Text(attachments.at(1).toObject(), "content_type"), QStringLiteral("image/jpeg"));

    ASSERT_FALSE(progress.empty());
    EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()));
    // Progress counts only rise, and they end at the stream's total size.
    EXPECT_EQ(progress.back(), total);
}

TEST_F(SmtpTransferTest, WithoutAttachmentsNoCopyAndStartTlsWhenOffered) {
    LocalSmtpServer server;
    ASSERT_TRUE(server.Started());
    MailMessage message = PolishMessage();
    message.Cc.clear();
    // The server takes a login only over TLS: success shows STARTTLS was used.
    const SmtpOutcome outcome = Send(AccountFor(server, SmtpSecurity::StartTlsIfOffered), message);
    ASSERT_TRUE(outcome.Sent) << outcome.Error.toStdString();

    const QJsonObject mail = server.Parse(0);
    // Without attachments the message is a single text/plain part instead of multipart/mixed.
    EXPECT_EQ(Text(mail, "content_type"), QStringLiteral("text/plain"));
    EXPECT_EQ(Text(mail, "subject"), message.Subject);
    EXPECT_EQ(Text(mail, "body"), QString(message.Body).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    // With Cc cleared, no Cc header is written and only the To address is in the envelope.
    EXPECT_TRUE(mail.value(QStringLiteral("cc")).isNull());
    EXPECT_EQ(server.Envelope(0).value(QStringLiteral("rcpt_tos")).toArray(),
              QJsonArray({QStringLiteral("jozef@example.org")}));
}

TEST_F(SmtpTransferTest, ImplicitTls) {
    LocalSmtpServer::Options options;
    // The server speaks TLS from its first byte instead of upgrading with STARTTLS.
    options.ImplicitTls = true;
    LocalSmtpServer server(options);
    ASSERT_TRUE(server.Started());
    const SmtpOutcome outcome = Send(AccountFor(server, SmtpSecurity::ImplicitTls), PolishMessage());
    ASSERT_TRUE(outcome.Sent) << outcome.Error.toStdString();
    EXPECT_EQ(server.MessageCount(), 1);
}

// A server setup, a change made to the account, the failure reason expected, and part of the error
// text.
struct FailureCase {
    const char* name;
    LocalSmtpServer::Options server;
    std::function<void(SmtpAccount&, const LocalSmtpServer&)> change;
    FailureReason reason;   // None: refused before connecting
    const char* errorPart;  // a part of the error text the user sees
};

void PrintTo(const FailureCase& c, std::ostream* out) {
    *out << c.name;
}

class SmtpFailure : public ::testing::TestWithParam<FailureCase> {};

TEST_P(SmtpFailure, IsReportedAndNothingArrives) {
    LocalSmtpServer server(GetParam().server);
    ASSERT_TRUE(server.Started());
    SmtpAccount account = AccountFor(server);
    GetParam().change(account, server);
    MailMessage message = PolishMessage();
    QTemporaryDir folder;
    const QString attachment = folder.filePath(QStringLiteral("duzy.bin"));
    // A 2 MiB attachment gives every case a message of some size to send, and whatever the
    // failure, none of it may arrive.
    ASSERT_TRUE(WriteFileBytes(attachment, QByteArray(2 * 1024 * 1024, 'x')));
    message.Attachments = {attachment};

    const SmtpOutcome outcome = Send(account, message);
    EXPECT_FALSE(outcome.Sent);
    EXPECT_FALSE(outcome.Cancelled);
    // When the reason differs, the failure's code is printed.
    EXPECT_EQ(outcome.Cause.reason, GetParam().reason) << outcome.Cause.code.toStdString();
    EXPECT_TRUE(outcome.Error.contains(QString::fromUtf8(GetParam().errorPart))) << outcome.Error.toStdString();
    EXPECT_EQ(server.MessageCount(), 0);
}

LocalSmtpServer::Options RefusingServer() {
    LocalSmtpServer::Options options;
    options.Refused = {QStringLiteral("kopia@example.org")};
    return options;
}

// The server drops the connection while the message data is being sent.
LocalSmtpServer::Options DroppingServer() {
    LocalSmtpServer::Options options;
    options.DropInData = true;
    return options;
}

// Neither TLS nor a login: the server speaks plain SMTP.
LocalSmtpServer::Options PlainServer() {
    LocalSmtpServer::Options options;
    options.Tls = false;
    options.Login = false;
    return options;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SmtpFailure,
    ::testing::Values(FailureCase{"WrongPassword",
                                  {},
                                  [](SmtpAccount& a, const LocalSmtpServer&) { a.Password = "złe"; },
                                  FailureReason::LoginRefused,
                                  "Serwer odrzucił login lub hasło.\nOdpowiedź serwera: 535 "},
                      FailureCase{"UnknownCertificateAuthority",
                                  {},
                                  [](SmtpAccount& a, const LocalSmtpServer&) { a.CaFile.clear(); },
                                  FailureReason::CertificateNotTrusted,
                                  "Certyfikat serwera nie jest zaufany."},
                      FailureCase{"RefusedRecipient", RefusingServer(), [](SmtpAccount&, const LocalSmtpServer&) {},
                                  FailureReason::RecipientRefused,
                                  "Serwer odrzucił adres odbiorcy: kopia@example.org.\nOdpowiedź serwera: 550 "},
                      FailureCase{"DroppedInData", DroppingServer(),
                                  [](SmtpAccount& a, const LocalSmtpServer&) {
                                      // With no login and STARTTLS only if offered, the transfer
                                      // reaches the message data, so the failure expected is the
                                      // drop there.
                                      a.Security = SmtpSecurity::StartTlsIfOffered;
                                      a.User.clear();
                                  },
                                  FailureReason::ConnectionLost, "Połączenie zostało przerwane."},
                      FailureCase{"SslRequiredButNotOffered", PlainServer(),
                                  [](SmtpAccount& a, const LocalSmtpServer&) { a.User.clear(); },
                                  FailureReason::EncryptionFailed, "Nie udało się nawiązać szyfrowanego połączenia."},
                      FailureCase{"NoServerListening",
                                  {},
                                  [](SmtpAccount& a, const LocalSmtpServer&) { a.Port = UnusedLocalPort(); },
                                  FailureReason::ConnectionRefused,
                                  "Serwer odmówił połączenia."},
                      FailureCase{"UnknownHost",
                                  {},
                                  [](SmtpAccount& a, const LocalSmtpServer&) { a.Host = UnresolvableHost(); },
                                  FailureReason::ServerNotFound,
                                  "Nie znaleziono serwera."},
                      FailureCase{"ServerNameNotAHost",
                                  {},
                                  [](SmtpAccount& a, const LocalSmtpServer&) { a.Host = "127.0.0.1/x@evil"; },
                                  FailureReason::None,
                                  "Nieprawidłowa nazwa serwera SMTP"}),
    [](const auto& info) { return std::string(info.param.name); });

// A server that takes a login in the clear and offers no STARTTLS (or one
// whose offer was cut from its reply on the way): the login is not sent.
TEST_F(SmtpTransferTest, ALoginIsNeverSentOverAPlainConnection) {
    LocalSmtpServer::Options options;
    options.Tls = false;
    LocalSmtpServer server(options);
    ASSERT_TRUE(server.Started());
    SmtpAccount account = AccountFor(server, SmtpSecurity::StartTlsIfOffered);
    const SmtpOutcome outcome = Send(account, PolishMessage());
    EXPECT_FALSE(outcome.Sent);
    EXPECT_EQ(outcome.Cause.reason, FailureReason::EncryptionNotOffered);
    EXPECT_EQ(outcome.Error, QStringLiteral("Serwer nie oferuje szyfrowanego połączenia, a bez niego nie można "
                                            "wysłać loginu i hasła."));
    // Commands holds what the server received. Neither AUTH nor MAIL is in it, so no login was
    // sent and no message was begun.
    EXPECT_FALSE(server.Commands().contains(QStringLiteral("AUTH"))) << server.Commands().join(' ').toStdString();
    EXPECT_FALSE(server.Commands().contains(QStringLiteral("MAIL")));
    EXPECT_EQ(server.MessageCount(), 0);
}

// Without a login a plain connection is allowed: a relay in the local
// network that speaks no TLS.
TEST_F(SmtpTransferTest, WithoutALoginAPlainRelayTakesTheMessage) {
    LocalSmtpServer::Options options;
    options.Tls = false;
    options.Login = false;
    LocalSmtpServer server(options);
    ASSERT_TRUE(server.Started());
    SmtpAccount account = AccountFor(server, SmtpSecurity::StartTlsIfOffered);
    account.User.clear();
    const SmtpOutcome outcome = Send(account, PolishMessage());
    ASSERT_TRUE(outcome.Sent) << outcome.Error.toStdString();
    EXPECT_EQ(server.MessageCount(), 1);
    // With no login sent, STARTTLS is not asked of a server that does not offer it.
    EXPECT_FALSE(server.Commands().contains(QStringLiteral("STARTTLS")));
}

struct CertificateCase {
    const char* name;
    SmtpSecurity security;
    bool login;
    bool selfSigned;  // else signed by a CA the system does not know
    bool sent;        // the message goes, or the certificate stops it
};

void PrintTo(const CertificateCase& c, std::ostream* out) {
    *out << c.name;
}

class SmtpCertificate : public ::testing::TestWithParam<CertificateCase> {};

// A relay installed with its defaults offers STARTTLS with a self-signed
// certificate for a name of its own; a company's relay may have one signed
// by the company's own CA. Without "Użyj SSL" and without a login
// such a certificate does not stop the message: it goes encrypted all the
// same, as mail servers send to one another. A login, or "Użyj SSL", is
// sent to a verified server only.
TEST_P(SmtpCertificate, AnUntrustedOneStopsTheMessageOnlyWithALoginOrSsl) {
    const CertificateCase& c = GetParam();
    LocalSmtpServer::Options options;
    options.SelfSigned = c.selfSigned;
    options.ImplicitTls = c.security == SmtpSecurity::ImplicitTls;
    options.Login = c.login;
    LocalSmtpServer server(options);
    ASSERT_TRUE(server.Started());
    SmtpAccount account = AccountFor(server, c.security);
    account.CaFile.clear();  // the system's trust store, which knows no such certificate
    if (!c.login) account.User.clear();

    const SmtpOutcome outcome = Send(account, PolishMessage());
    const QStringList commands = server.Commands();
    if (c.sent) {
        ASSERT_TRUE(outcome.Sent) << outcome.Error.toStdString();
        EXPECT_EQ(server.MessageCount(), 1);
        // The server takes mail commands only after STARTTLS.
        EXPECT_EQ(commands.mid(0, 3), QStringList({"EHLO", "STARTTLS", "EHLO"})) << commands.join(' ').toStdString();
        return;
    }
    // With a login or SSL, the untrusted certificate must stop the transfer before any AUTH or
    // MAIL.
    EXPECT_FALSE(outcome.Sent);
    EXPECT_EQ(outcome.Cause.reason, FailureReason::CertificateNotTrusted) << outcome.Error.toStdString();
    EXPECT_EQ(outcome.Error, QStringLiteral("Certyfikat serwera nie jest zaufany."));
    EXPECT_FALSE(commands.contains(QStringLiteral("AUTH"))) << commands.join(' ').toStdString();
    EXPECT_FALSE(commands.contains(QStringLiteral("MAIL")));
    EXPECT_EQ(server.MessageCount(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SmtpCertificate,
    ::testing::Values(
        CertificateCase{"SslOffWithoutLoginSends", SmtpSecurity::StartTlsIfOffered, false, true, true},
        CertificateCase{"SslOffWithoutLoginUnknownCaSends", SmtpSecurity::StartTlsIfOffered, false, false, true},
        CertificateCase{"SslOffWithLoginRefuses", SmtpSecurity::StartTlsIfOffered, true, true, false},
        CertificateCase{"SslOffWithLoginUnknownCaRefuses", SmtpSecurity::StartTlsIfOffered, true, false, false},
        CertificateCase{"StartTlsWithSslRefuses", SmtpSecurity::StartTlsRequired, false, true, false},
        CertificateCase{"ImplicitTlsRefuses", SmtpSecurity::ImplicitTls, false, true, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SmtpTransferTest, AnAttachmentGoneBeforeSendingIsTheErrorShown) {
    LocalSmtpServer server;
    ASSERT_TRUE(server.Started());
    MailMessage message = PolishMessage();
    message.Attachments = {MakeFile(QStringLiteral("znika.pdf"), QByteArray(300000, 'a'))};
    MailMessageStream stream(message);
    // The stream is made before the file is removed, so the missing file is met while sending, and
    // its name must appear in the error.
    ASSERT_TRUE(QFile::remove(message.Attachments.front()));
    const SmtpOutcome outcome = SendMailMessage(AccountFor(server), EnvelopeOf(message), stream);
    EXPECT_FALSE(outcome.Sent);
    EXPECT_TRUE(outcome.Error.contains(QStringLiteral("znika.pdf"))) << outcome.Error.toStdString();
    EXPECT_EQ(server.MessageCount(), 0);
}

// A server that has taken the message and does not answer: the transfer
// waits for its answer, and a cancel still ends it.
TEST_F(SmtpTransferTest, CancelEndsTheWaitForTheServersAnswer) {
    LocalSmtpServer::Options options;
    options.SilentInData = true;
    LocalSmtpServer server(options);
    ASSERT_TRUE(server.Started());
    SmtpAccount account = AccountFor(server, SmtpSecurity::StartTlsIfOffered);
    account.User.clear();
    MailMessage message = PolishMessage();
    MailMessageStream stream(message);
    SmtpCancel cancel;
    std::atomic<bool> allSent = false;
    std::atomic<bool> ended = false;
    SmtpOutcome outcome;
    // The transfer runs on its own thread so that this thread can cancel it while it waits for the
    // server's answer to the message.
    std::thread transfer([&] {
        // allSent turns true when the progress reaches the total, which means the whole message
        // has gone and the transfer now waits on the silent server.
        outcome = SendMailMessage(
            account, EnvelopeOf(message), stream, [&](qint64 sent, qint64 total) { allSent = sent == total; }, &cancel);
        ended = true;
    });
    while (!allSent && !ended) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    cancel.Cancel();
    // The outcome written on the transfer thread is read only after join.
    transfer.join();
    EXPECT_TRUE(outcome.Cancelled) << outcome.Error.toStdString();
    EXPECT_FALSE(outcome.Sent);
}

// Runs the transfer on a thread of its own and waits at most `waitMs` for it
// to end by itself; a transfer still running then is cancelled, and
// `endedByItself` is false.
SmtpOutcome SendWithin(const SmtpAccount& account, const MailMessage& message, int waitMs, bool& endedByItself) {
    MailMessageStream stream(message);
    SmtpCancel cancel;
    std::atomic<bool> ended = false;
    SmtpOutcome outcome;
    std::thread transfer([&] {
        outcome = SendMailMessage(account, EnvelopeOf(message), stream, {}, &cancel);
        ended = true;
    });
    // The end is polled every 20 ms up to the deadline. For the stall case, with a 2 s limit, the
    // wait is (2 + 5) * 1000 = 7000 ms.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(waitMs);
    while (!ended && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    endedByItself = ended;
    // The cancel is sent in either case before the join, so the join does not wait on a transfer
    // that is still running.
    cancel.Cancel();
    transfer.join();
    return outcome;
}

// A misbehaving server, the limits given to the account, and the limit in seconds at which the
// transfer should end.
struct LimitCase {
    const char* name;
    LocalSmtpServer::Options server;
    SmtpTimeLimits limits;
    int limitSeconds;  // when the transfer is to be given up
};

void PrintTo(const LimitCase& c, std::ostream* out) {
    *out << c.name;
}

class SmtpTimeLimit : public ::testing::TestWithParam<LimitCase> {};

// A server that takes the message and then falls silent ends at the stall
// limit; one that answers a line a second and never finishes its reply ends
// at the limit of the whole transfer. Both are given up with the reason, a
// few seconds after the limit at most.
TEST_P(SmtpTimeLimit, EndsTheTransferWithTheReason) {
    LocalSmtpServer server(GetParam().server);
    ASSERT_TRUE(server.Started());
    SmtpAccount account = AccountFor(server, SmtpSecurity::StartTlsIfOffered);
    account.User.clear();
    account.Limits = GetParam().limits;
    bool endedByItself = false;
    const SmtpOutcome outcome =
        SendWithin(account, PolishMessage(), (GetParam().limitSeconds + 5) * 1000, endedByItself);
    EXPECT_TRUE(endedByItself) << "still waiting 5 s after the limit";
    EXPECT_FALSE(outcome.Sent);
    EXPECT_FALSE(outcome.Cancelled);
    EXPECT_EQ(outcome.Cause.reason, FailureReason::TimedOut) << outcome.Error.toStdString();
    EXPECT_EQ(outcome.Error, QStringLiteral("Serwer nie odpowiada w wyznaczonym czasie."));
}

LocalSmtpServer::Options SilentServer() {
    LocalSmtpServer::Options options;
    options.SilentInData = true;
    return options;
}

LocalSmtpServer::Options TricklingServer() {
    LocalSmtpServer::Options options;
    options.TrickleAfterData = true;
    return options;
}

// Only StallSeconds is set; the other limits keep their defaults.
SmtpTimeLimits StallLimit(int seconds) {
    SmtpTimeLimits limits;
    limits.StallSeconds = seconds;
    return limits;
}

// The whole transfer may take a second to connect, `seconds` more and a
// second for every megabyte of the message.
SmtpTimeLimits OverallLimit(int seconds) {
    SmtpTimeLimits limits;
    limits.ConnectMs = 1000;
    limits.AllowanceSeconds = seconds;
    // For PolishMessage, which is well under a megabyte, this comes to about 1 + 2 = 3 seconds,
    // the case's limitSeconds.
    limits.SlowestBytesPerSecond = 1024 * 1024;
    return limits;
}

INSTANTIATE_TEST_SUITE_P(Cases, SmtpTimeLimit,
                         ::testing::Values(LimitCase{"SilentServerAtTheStallLimit", SilentServer(), StallLimit(2), 2},
                                           LimitCase{"TricklingServerAtTheOverallLimit", TricklingServer(),
                                                     OverallLimit(2), 3}),
                         [](const auto& info) { return std::string(info.param.name); });

// A server that stops reading in the middle of the message: once no byte of
// it moves (the connection's buffers full), the transfer is given up at the
// stall limit, not seconds after it.
TEST_F(SmtpTransferTest, AServerThatStopsReadingIsGivenUpAtTheStallLimit) {
    LocalSmtpServer::Options options;
    options.StopReadingInData = true;
    LocalSmtpServer server(options);
    ASSERT_TRUE(server.Started());
    SmtpAccount account = AccountFor(server, SmtpSecurity::StartTlsIfOffered);
    account.User.clear();
    constexpr int kStallSeconds = 3;
    account.Limits.StallSeconds = kStallSeconds;
    MailMessage message = PolishMessage();
    // More than the buffers of a connection on 127.0.0.1 take.
    message.Attachments = {MakeFile(QStringLiteral("duzy.bin"), QByteArray(12 * 1024 * 1024, 's'))};
    MailMessageStream stream(message);

    using Clock = std::chrono::steady_clock;
    const Clock::time_point start = Clock::now();
    Clock::time_point lastMoved = start;
    qint64 lastSent = 0;
    // Each progress call records the last byte count and when it came. The stall is measured from
    // that moment to the end of the transfer.
    const SmtpOutcome outcome = SendMailMessage(account, EnvelopeOf(message), stream, [&](qint64 sent, qint64) {
        lastSent = sent;
        lastMoved = Clock::now();
    });
    const Clock::time_point end = Clock::now();

    EXPECT_FALSE(outcome.Sent);
    EXPECT_EQ(outcome.Cause.reason, FailureReason::TimedOut) << outcome.Error.toStdString();
    EXPECT_EQ(outcome.Error, QStringLiteral("Serwer nie odpowiada w wyznaczonym czasie."));
    EXPECT_GT(lastSent, 0);
    // Some but not all of the message went, so the transfer ended at the stall and not after
    // finishing.
    EXPECT_LT(lastSent, stream.TotalSize()) << "the server stopped reading in the middle of the message";
    const auto ms = [](Clock::duration d) { return std::chrono::duration_cast<std::chrono::milliseconds>(d).count(); };
    const qint64 stalled = ms(end - lastMoved);
    // The timings go into the test's report as well as to the output.
    RecordProperty("stalled_ms", static_cast<int>(stalled));
    RecordProperty("whole_ms", static_cast<int>(ms(end - start)));
    std::cout << "given up " << stalled << " ms after the last byte moved, " << ms(end - start)
              << " ms after the start; stall limit " << kStallSeconds * 1000 << " ms\n";
    // With the 3 s limit, the stall must fall between 2900 and 4500 ms.
    EXPECT_GE(stalled, kStallSeconds * 1000 - 100);
    EXPECT_LE(stalled, kStallSeconds * 1000 + 1500);
}

TEST(SmtpTimeLimits, TheWholeTransferMayTakeLongerTheLargerTheMessage) {
    SmtpTimeLimits limits;
    limits.ConnectMs = 30000;
    limits.AllowanceSeconds = 120;
    limits.SlowestBytesPerSecond = 8 * 1024;
    // 30 s to connect plus 120 s of allowance give 150000 ms for an empty message.
    EXPECT_EQ(limits.OverallMs(0), 150000);
    // 8 * 1024 * 60 = 491520 bytes at 8192 bytes per second take 60 s more, so 150000 + 60000 =
    // 210000.
    EXPECT_EQ(limits.OverallMs(8 * 1024 * 60), 210000);
    // 25 MiB at 8 KiB/s takes 25 * 128 = 3200 s, which adds 3200000 ms.
    EXPECT_EQ(limits.OverallMs(qint64(25) * 1024 * 1024), 150000 + qint64(25) * 128 * 1000);
}

TEST_F(SmtpTransferTest, ABlankRecipientIsRefusedBeforeConnecting) {
    MailMessage message = PolishMessage();
    message.To = QStringLiteral("   ");
    message.Cc.clear();
    MailMessageStream stream(message);
    SmtpAccount account;
    account.Host = QStringLiteral("127.0.0.1");
    // No server listens on this port, so any connection attempt would end in a different error.
    // The exact text shows the blank To was refused first.
    account.Port = UnusedLocalPort();
    const SmtpOutcome outcome = SendMailMessage(account, EnvelopeOf(message), stream);
    EXPECT_FALSE(outcome.Sent);
    EXPECT_EQ(outcome.Error, QStringLiteral("Brak adresu odbiorcy wiadomości."));
}

TEST_F(SmtpTransferTest, ASenderThatIsNotAnAddressIsRefusedBeforeConnecting) {
    LocalSmtpServer server;
    ASSERT_TRUE(server.Started());
    // Both an empty sender and a phrase with no @ in it must be refused.
    for (const char* sender : {"", "zwrotny adres e-mail"}) {
        MailMessage message = PolishMessage();
        message.SenderAddress = QString::fromUtf8(sender);
        const SmtpOutcome outcome = Send(AccountFor(server), message);
        EXPECT_FALSE(outcome.Sent);
        EXPECT_TRUE(outcome.Error.startsWith(QStringLiteral("Adres nadawcy wiadomości nie jest adresem e-mail")))
            << outcome.Error.toStdString();
    }
    // No command reached the server, so neither sender was tried on it.
    EXPECT_EQ(server.Commands(), QStringList());
}

TEST_F(SmtpTransferTest, CancelEndsTheTransfer) {
    LocalSmtpServer server;
    ASSERT_TRUE(server.Started());
    MailMessage message = PolishMessage();
    message.Attachments = {MakeFile(QStringLiteral("duzy.bin"), QByteArray(4 * 1024 * 1024, 'c'))};
    MailMessageStream stream(message);
    SmtpCancel cancel;
    const SmtpOutcome outcome = SendMailMessage(
        AccountFor(server), EnvelopeOf(message), stream,
        [&cancel](qint64 sent, qint64) {
            // The cancel comes as soon as any byte has gone, while most of the 4 MiB attachment is
            // still to be sent.
            if (sent > 0) cancel.Cancel();
        },
        &cancel);
    EXPECT_FALSE(outcome.Sent);
    EXPECT_TRUE(outcome.Cancelled);
    // A cancelled transfer delivers no message.
    EXPECT_EQ(server.MessageCount(), 0);
}

// The message is read from the file as it goes: sending a 20 MB attachment
// must not hold it (or its base64) in memory.
TEST_F(SmtpTransferTest, ALargeAttachmentIsStreamed) {
    LocalSmtpServer server;
    ASSERT_TRUE(server.Started());
    constexpr qint64 kSize = 20 * 1024 * 1024;
    const QString path = Folder.filePath(QStringLiteral("skan.tif"));
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        QByteArray block(1024 * 1024, Qt::Uninitialized);
        for (qint64 written = 0; written < kSize; written += block.size()) {
            // Each byte is derived from its position, so the 20 MiB are not one repeated byte.
            for (int i = 0; i < block.size(); ++i) block[i] = static_cast<char>((written + i) * 2654435761u >> 13);
            ASSERT_EQ(file.write(block), block.size());
        }
    }
    MailMessage message = PolishMessage();
    message.Attachments = {path};

    // Start counting the peak from here (writing 5 resets VmHWM to VmRSS).
    QFile clearRefs(QStringLiteral("/proc/self/clear_refs"));
    ASSERT_TRUE(clearRefs.open(QIODevice::WriteOnly));
    ASSERT_EQ(clearRefs.write("5"), 1);
    clearRefs.close();
    // The resident size just before sending, right after the peak was reset, is the base that the
    // peak is measured from.
    const qint64 before = StatusKiB("VmRSS");
    const SmtpOutcome outcome = Send(AccountFor(server), message);
    const qint64 peak = StatusKiB("VmHWM");
    ASSERT_TRUE(outcome.Sent) << outcome.Error.toStdString();

    // Outside the address checker the growth must stay under 2 * 20 MiB = 40 MiB. Holding the file
    // and its base64 together, about 20 + 27 MiB, would exceed that.
    RecordProperty("resident_growth_kib", static_cast<int>(peak - before));
#ifndef __SANITIZE_ADDRESS__
    // (The address checker holds freed memory back, so under it the resident
    // size tells nothing about streaming.)
    EXPECT_LT((peak - before) * 1024, 2 * kSize) << "grew by " << (peak - before) << " KiB";
#endif
    const QJsonObject mail = server.Parse(0);
    // The streamed attachment still arrives byte for byte.
    EXPECT_EQ(LocalSmtpServer::AttachmentBytes(mail, 0), ReadFileBytes(path));
}
