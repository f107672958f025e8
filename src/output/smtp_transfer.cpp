#include "output/smtp_transfer.h"

#include "lang/lang_admin.h"
#include "output/curl_failure.h"
#include "output/mail_message.h"
#include "output/mime_encoding.h"
#include "platform/curl_handles.h"

#include <QRegularExpression>
#include <QUrl>

#include <algorithm>
#include <chrono>

#include <sys/socket.h>
#include <unistd.h>

namespace {

constexpr int kImplicitTlsPort = 465;
// How long the reply to QUIT is waited for after a sent message.
constexpr int kQuitWaitSeconds = 5;

// What the callbacks share with the transfer. Nothing thrown may cross
// libcurl, so every callback catches.
struct TransferState {
    MailMessageStream* Message = nullptr;
    const SmtpProgress* Progress = nullptr;
    SmtpCancel* Cancel = nullptr;
    qint64 Total = 0;
    qint64 Reported = -1;
    QString ReadError;
    QByteArray LastCommand;     // the verb of the last command sent ("MAIL", "RCPT", ...)
    QByteArray LastRecipient;   // the address of the last RCPT command
    QByteArray LastRefusal;     // the server's last 4xx/5xx reply
    QByteArray RefusedCommand;  // the command LastRefusal answered
    std::set<int> Sockets;      // the connection's sockets while they are open

    // The stall limit, counted from the last byte that moved either way once
    // the first one has (before that the connection's own limit holds).
    std::chrono::milliseconds StallLimit{0};
    std::chrono::steady_clock::time_point LastMoved;
    bool Moving = false;
    bool Stalled = false;  // given up at the stall limit
    qint64 Uploaded = 0;

    bool Cancelled() const { return Cancel && Cancel->Cancelled(); }

    void Moved() {
        LastMoved = std::chrono::steady_clock::now();
        Moving = true;
    }

    void Report(qint64 sent) {
        sent = std::clamp<qint64>(sent, 0, Total);
        if (sent == Reported || !Progress || !*Progress) return;
        Reported = sent;
        (*Progress)(sent, Total);
    }
};

size_t ReadMessage(char* buffer, size_t size, size_t count, void* user) {
    auto* state = static_cast<TransferState*>(user);
    if (state->Cancelled()) return CURL_READFUNC_ABORT;
    try {
        return static_cast<size_t>(state->Message->Read(buffer, static_cast<qint64>(size * count)));
    } catch (const MailError& error) {
        state->ReadError = error.Text();
    } catch (const std::exception& error) {
        state->ReadError = ExceptionText(&error);
    }
    return CURL_READFUNC_ABORT;
}

// libcurl calls this about once a second also while nothing moves, which
// is when a stalled transfer is given up. Its own speed check would notice
// a stall only some seconds after the limit (it averages the speed over the
// last seconds), and the wait for a reply knows nothing of a message that
// the server stopped reading.
int TransferProgress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t uploaded) {
    auto* state = static_cast<TransferState*>(user);
    if (state->Cancelled()) return 1;
    if (uploaded != state->Uploaded) {
        state->Uploaded = uploaded;
        state->Moved();
    }
    if (state->Moving && std::chrono::steady_clock::now() - state->LastMoved >= state->StallLimit) {
        state->Stalled = true;
        return 1;
    }
    try {
        state->Report(uploaded);
    } catch (...) {
        // A failing observer does not end the transfer.
    }
    return 0;
}

// The connection's sockets are made and closed here, so that a cancel can
// shut down the one in use.
curl_socket_t OpenSocket(void* user, curlsocktype, curl_sockaddr* address) {
    const curl_socket_t handle = ::socket(address->family, address->socktype | SOCK_CLOEXEC, address->protocol);
    auto* state = static_cast<TransferState*>(user);
    if (handle == CURL_SOCKET_BAD) return handle;
    state->Sockets.insert(handle);
    if (state->Cancel) state->Cancel->Attach(handle);
    return handle;
}

int CloseSocket(void* user, curl_socket_t handle) {
    auto* state = static_cast<TransferState*>(user);
    state->Sockets.erase(handle);
    if (state->Cancel) state->Cancel->Detach(handle);
    return ::close(handle);
}

// The server's refusals are kept with the command they answer. Of what the
// program sends only the command's verb is kept, and a recipient's address;
// never the rest of a line (a login's follows AUTH).
int WatchReplies(CURL*, curl_infotype type, char* data, size_t size, void* user) {
    if (type == CURLINFO_TEXT || size == 0) return 0;
    auto* state = static_cast<TransferState*>(user);
    state->Moved();
    if (type != CURLINFO_HEADER_IN && type != CURLINFO_HEADER_OUT) return 0;
    const QByteArray line = QByteArray(data, static_cast<qsizetype>(size)).trimmed();
    if (type == CURLINFO_HEADER_OUT) {
        static const QByteArray kCommands[] = {"EHLO", "HELO", "STARTTLS", "AUTH", "MAIL", "RCPT", "DATA", "QUIT"};
        const QByteArray verb = line.left(line.indexOf(' ')).toUpper();
        if (std::find(std::begin(kCommands), std::end(kCommands), verb) == std::end(kCommands)) return 0;
        state->LastCommand = verb;
        if (verb == "RCPT") state->LastRecipient = line.mid(line.indexOf(':') + 1).trimmed();
        return 0;
    }
    if (line.startsWith('4') || line.startsWith('5')) {
        state->LastRefusal = line;
        state->RefusedCommand = state->LastCommand;
    }
    return 0;
}

// The host as a URL may hold it; "" for a text that is not a host name or
// address (it must not change what the URL says).
QString UrlHost(const QString& text) {
    static const QRegularExpression kName(QStringLiteral("^[A-Za-z0-9_](?:[A-Za-z0-9._-]*[A-Za-z0-9_])?$"));
    static const QRegularExpression kIpv6(QStringLiteral("^[0-9A-Fa-f:.]+$"));
    QString host = text.trimmed();
    if (host.startsWith(QLatin1Char('[')) && host.endsWith(QLatin1Char(']'))) host = host.mid(1, host.size() - 2);
    if (host.contains(QLatin1Char(':')))
        return kIpv6.match(host).hasMatch() ? QLatin1Char('[') + host + QLatin1Char(']') : QString();
    const QString ascii = QString::fromLatin1(QUrl::toAce(host));
    return kName.match(ascii).hasMatch() ? ascii : QString();
}

QString Kom(const char* text) {
    return gLangAdmin.Text(QStringLiteral("KOM"), QString::fromUtf8(text));
}

// A reason's text as a sentence of its own.
QString Sentence(const QString& text) {
    if (text.isEmpty()) return text;
    return text.front().toUpper() + text.mid(1) + (text.endsWith(QLatin1Char('.')) ? QString() : QStringLiteral("."));
}

// Why the transfer failed. A refusal of the server's names what it refused
// (libcurl reports most of them as a failure to send); otherwise libcurl's
// code gives the reason.
FailureCause CauseOfFailure(CURLcode code, const TransferState& state) {
    static const std::pair<const char*, FailureReason> kRefusals[] = {{"STARTTLS", FailureReason::EncryptionFailed},
                                                                      {"AUTH", FailureReason::LoginRefused},
                                                                      {"MAIL", FailureReason::SenderRefused},
                                                                      {"RCPT", FailureReason::RecipientRefused},
                                                                      {"DATA", FailureReason::MessageRefused}};
    if (!state.LastRefusal.isEmpty() && code != CURLE_OPERATION_TIMEDOUT) {
        for (const auto& [command, reason] : kRefusals) {
            if (state.RefusedCommand == command) return {reason, {}};
        }
    }
    return CauseOfCurlError(code);
}

QString FailureText(const SmtpOutcome& outcome, const QByteArray& recipient) {
    QString text = FailureCauseText(outcome.Cause);
    if (outcome.Cause.Known()) {
        text = Sentence(text);
        if (outcome.Cause.reason == FailureReason::RecipientRefused && !recipient.isEmpty()) {
            text.chop(1);
            text += QStringLiteral(": ") + QString::fromUtf8(recipient) + QLatin1Char('.');
        }
    }
    if (!outcome.ServerReply.isEmpty())
        text += QLatin1Char('\n') + Kom("Odpowiedź serwera: %1").arg(outcome.ServerReply);
    return text;
}

}  // namespace

void SmtpCancel::Cancel() {
    std::lock_guard<std::mutex> guard(Lock);
    Flag = true;
    for (int handle : Sockets) ::shutdown(handle, SHUT_RDWR);
}

void SmtpCancel::Attach(int socketHandle) {
    std::lock_guard<std::mutex> guard(Lock);
    Sockets.insert(socketHandle);
    if (Flag) ::shutdown(socketHandle, SHUT_RDWR);
}

void SmtpCancel::Detach(int socketHandle) {
    std::lock_guard<std::mutex> guard(Lock);
    Sockets.erase(socketHandle);
}

qint64 SmtpTimeLimits::OverallMs(qint64 bytes) const {
    return ConnectMs + qint64(AllowanceSeconds) * 1000 + bytes * 1000 / std::max<qint64>(SlowestBytesPerSecond, 1);
}

SmtpSecurity SmtpSecurityFor(bool useSsl, int port) {
    if (!useSsl) return SmtpSecurity::StartTlsIfOffered;
    return port == kImplicitTlsPort ? SmtpSecurity::ImplicitTls : SmtpSecurity::StartTlsRequired;
}

SmtpEnvelope EnvelopeOf(const MailMessage& message) {
    SmtpEnvelope envelope;
    envelope.From = EnvelopeAddress(message.SenderAddress);
    envelope.Recipients << EnvelopeAddress(message.To);
    if (!message.Cc.isEmpty()) envelope.Recipients << EnvelopeAddress(message.Cc);
    return envelope;
}

SmtpOutcome SendMailMessage(const SmtpAccount& account, const SmtpEnvelope& envelope, MailMessageStream& message,
                            const SmtpProgress& progress, SmtpCancel* cancel) {
    SmtpOutcome outcome;
    const QString host = UrlHost(account.Host);
    if (host.isEmpty()) {
        outcome.Error = Kom("Nieprawidłowa nazwa serwera SMTP: \"%1\"").arg(account.Host);
        return outcome;
    }
    if (account.Port < 1 || account.Port > 65535) {
        outcome.Error = Kom("Nieprawidłowy numer portu serwera SMTP: %1").arg(account.Port);
        return outcome;
    }
    if (envelope.Recipients.isEmpty() || envelope.Recipients.contains(QString())) {
        outcome.Error = Kom("Brak adresu odbiorcy wiadomości.");
        return outcome;
    }
    if (!IsMailAddress(envelope.From)) {
        outcome.Error = Kom("Adres nadawcy wiadomości nie jest adresem e-mail: \"%1\"").arg(envelope.From);
        return outcome;
    }
    const QStringList addresses = QStringList(envelope.Recipients) << envelope.From;
    for (const QString& address : addresses) {
        if (HasLineBreak(address)) {
            outcome.Error = Kom("Adres e-mail nie może zawierać znaku nowej linii.");
            return outcome;
        }
    }

    // What the callbacks use lives longer than the handle, whose clean-up
    // may still call them.
    TransferState state;
    state.Message = &message;
    state.Progress = &progress;
    state.Cancel = cancel;
    state.Total = message.TotalSize();
    state.StallLimit = std::chrono::seconds(account.Limits.StallSeconds);

    InitialiseCurl();
    CurlSlist recipients;
    bool listed = true;
    for (const QString& recipient : envelope.Recipients)
        listed = listed && AppendToCurlList(recipients, recipient.toUtf8().constData());
    CurlEasy curl(curl_easy_init());
    if (!curl || !listed) {
        outcome.Error = Kom("Brak pamięci na połączenie z serwerem SMTP.");
        return outcome;
    }

    const bool implicitTls = account.Security == SmtpSecurity::ImplicitTls;
    const QByteArray url = QStringLiteral("%1://%2:%3")
                               .arg(implicitTls ? QStringLiteral("smtps") : QStringLiteral("smtp"), host)
                               .arg(account.Port)
                               .toUtf8();
    const QByteArray from = envelope.From.toUtf8();
    const QByteArray user = account.User.toUtf8();
    const QByteArray password = account.Password.toUtf8();
    const QByteArray caFile = account.CaFile.toLocal8Bit();

    CURL* handle = curl.get();
    curl_easy_setopt(handle, CURLOPT_URL, url.constData());
    curl_easy_setopt(handle, CURLOPT_PROTOCOLS_STR, "smtp,smtps");
    curl_easy_setopt(handle, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(handle, CURLOPT_PROXY, "");
    curl_easy_setopt(handle, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(account.Limits.ConnectMs));
    // libcurl's own wait for a reply (three minutes) knows nothing of the
    // stall limit; a connection on which nothing moves is given up by
    // TransferProgress, and a reply that keeps coming a line at a time by the
    // limit of the whole transfer.
    curl_easy_setopt(handle, CURLOPT_SERVER_RESPONSE_TIMEOUT, static_cast<long>(account.Limits.StallSeconds));
    curl_easy_setopt(handle, CURLOPT_TIMEOUT_MS, static_cast<long>(account.Limits.OverallMs(state.Total)));
    // Without "Użyj SSL" and without a login the message goes to a relay as
    // mail servers send to one another: over STARTTLS when the relay offers
    // it, whatever its certificate (a relay installed with its defaults has a
    // self-signed one, which no user could make the system trust), and in
    // the clear when it offers none. A login, or "Użyj SSL", goes to a
    // verified server only.
    const bool opportunistic = account.Security == SmtpSecurity::StartTlsIfOffered && user.isEmpty();
    if (!implicitTls) {
        curl_easy_setopt(handle, CURLOPT_USE_SSL,
                         opportunistic ? static_cast<long>(CURLUSESSL_TRY) : static_cast<long>(CURLUSESSL_ALL));
    }
    curl_easy_setopt(handle, CURLOPT_SSL_VERIFYPEER, opportunistic ? 0L : 1L);
    curl_easy_setopt(handle, CURLOPT_SSL_VERIFYHOST, opportunistic ? 0L : 2L);
    if (!caFile.isEmpty()) curl_easy_setopt(handle, CURLOPT_CAINFO, caFile.constData());
    if (!user.isEmpty()) {
        curl_easy_setopt(handle, CURLOPT_USERNAME, user.constData());
        curl_easy_setopt(handle, CURLOPT_PASSWORD, password.constData());
    }
    curl_easy_setopt(handle, CURLOPT_MAIL_FROM, from.constData());
    curl_easy_setopt(handle, CURLOPT_MAIL_RCPT, recipients.get());
    curl_easy_setopt(handle, CURLOPT_UPLOAD, 1L);
    curl_easy_setopt(handle, CURLOPT_INFILESIZE_LARGE, static_cast<curl_off_t>(state.Total));
    curl_easy_setopt(handle, CURLOPT_READFUNCTION, &ReadMessage);
    curl_easy_setopt(handle, CURLOPT_READDATA, &state);
    curl_easy_setopt(handle, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(handle, CURLOPT_XFERINFOFUNCTION, &TransferProgress);
    curl_easy_setopt(handle, CURLOPT_XFERINFODATA, &state);
    curl_easy_setopt(handle, CURLOPT_OPENSOCKETFUNCTION, &OpenSocket);
    curl_easy_setopt(handle, CURLOPT_OPENSOCKETDATA, &state);
    curl_easy_setopt(handle, CURLOPT_CLOSESOCKETFUNCTION, &CloseSocket);
    curl_easy_setopt(handle, CURLOPT_CLOSESOCKETDATA, &state);
    curl_easy_setopt(handle, CURLOPT_DEBUGFUNCTION, &WatchReplies);
    curl_easy_setopt(handle, CURLOPT_DEBUGDATA, &state);
    curl_easy_setopt(handle, CURLOPT_VERBOSE, 1L);

    const CURLcode result = curl_easy_perform(handle);
    // The connection is closed with the handle, which says QUIT and waits
    // for the reply. After a failure nothing is said: a server that stopped
    // answering, or answers a line at a time, would hold the close as long
    // again. After a sent message the wait is short.
    if (result == CURLE_OK) {
        curl_easy_setopt(handle, CURLOPT_SERVER_RESPONSE_TIMEOUT,
                         static_cast<long>(std::min(account.Limits.StallSeconds, kQuitWaitSeconds)));
    } else {
        for (int socketHandle : state.Sockets) ::shutdown(socketHandle, SHUT_RDWR);
    }
    curl.reset();
    if (result == CURLE_OK) {
        state.Report(state.Total);
        outcome.Sent = true;
    } else if (state.Cancelled()) {
        outcome.Cancelled = true;
        outcome.Error = Kom("Wysyłanie wiadomości zostało przerwane.");
    } else if (!state.ReadError.isEmpty()) {
        outcome.Error = state.ReadError;
    } else {
        outcome.Cause = CauseOfFailure(state.Stalled ? CURLE_OPERATION_TIMEDOUT : result, state);
        // That text speaks of the login; without one, encryption was asked
        // for ("Użyj SSL") and could not be had.
        if (outcome.Cause.reason == FailureReason::EncryptionNotOffered && user.isEmpty())
            outcome.Cause.reason = FailureReason::EncryptionFailed;
        outcome.ServerReply = QString::fromUtf8(state.LastRefusal);
        QByteArray recipient = state.LastRecipient;
        if (recipient.startsWith('<') && recipient.endsWith('>')) recipient = recipient.mid(1, recipient.size() - 2);
        outcome.Error = FailureText(outcome, recipient);
    }
    return outcome;
}
