#include "output/smtp_transfer.h"

#include "output/mail_message.h"
#include "output/mime_encoding.h"
#include "platform/curl_handles.h"

#include <QRegularExpression>
#include <QUrl>

#include <algorithm>

#include <sys/socket.h>
#include <unistd.h>

namespace {

constexpr int kImplicitTlsPort = 465;

// What the callbacks share with the transfer. Nothing thrown may cross
// libcurl, so every callback catches.
struct TransferState {
    MailMessageStream* Message = nullptr;
    const SmtpProgress* Progress = nullptr;
    SmtpCancel* Cancel = nullptr;
    qint64 Total = 0;
    qint64 Reported = -1;
    QString ReadError;
    QByteArray LastRefusal;  // the server's last 4xx/5xx reply

    bool Cancelled() const { return Cancel && Cancel->Cancelled(); }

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
        state->ReadError = QString::fromLocal8Bit(error.what());
    }
    return CURL_READFUNC_ABORT;
}

int TransferProgress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t uploaded) {
    auto* state = static_cast<TransferState*>(user);
    if (state->Cancelled()) return 1;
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
    if (handle != CURL_SOCKET_BAD && state->Cancel) state->Cancel->Attach(handle);
    return handle;
}

int CloseSocket(void* user, curl_socket_t handle) {
    auto* state = static_cast<TransferState*>(user);
    if (state->Cancel) state->Cancel->Detach(handle);
    return ::close(handle);
}

// Only the server's replies are looked at; what the program sends (the
// login among it) is never kept.
int WatchReplies(CURL*, curl_infotype type, char* data, size_t size, void* user) {
    if (type != CURLINFO_HEADER_IN || size == 0) return 0;
    auto* state = static_cast<TransferState*>(user);
    const QByteArray line = QByteArray(data, static_cast<qsizetype>(size)).trimmed();
    if (line.startsWith('4') || line.startsWith('5')) state->LastRefusal = line;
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

QString ErrorText(CURLcode code, const char* detailBuffer, const QByteArray& refusal) {
    QString text = QString::fromUtf8(curl_easy_strerror(code));
    const QString detail = QString::fromUtf8(detailBuffer).trimmed();
    if (!detail.isEmpty() && detail != text) text += QStringLiteral(": ") + detail;
    if (!refusal.isEmpty()) text += QStringLiteral(" (") + QString::fromUtf8(refusal) + QLatin1Char(')');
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
        outcome.Error = QStringLiteral("Nieprawidłowa nazwa serwera SMTP: \"%1\"").arg(account.Host);
        return outcome;
    }
    if (account.Port < 1 || account.Port > 65535) {
        outcome.Error = QStringLiteral("Nieprawidłowy numer portu serwera SMTP: %1").arg(account.Port);
        return outcome;
    }
    if (envelope.Recipients.isEmpty() || envelope.Recipients.contains(QString())) {
        outcome.Error = QStringLiteral("Brak adresu odbiorcy wiadomości.");
        return outcome;
    }
    const QStringList addresses = QStringList(envelope.Recipients) << envelope.From;
    for (const QString& address : addresses) {
        if (HasLineBreak(address)) {
            outcome.Error = QStringLiteral("Adres e-mail nie może zawierać znaku nowej linii.");
            return outcome;
        }
    }

    InitialiseCurl();
    CurlEasy curl(curl_easy_init());
    CurlSlist recipients;
    bool listed = true;
    for (const QString& recipient : envelope.Recipients)
        listed = listed && AppendToCurlList(recipients, recipient.toUtf8().constData());
    if (!curl || !listed) {
        outcome.Error = QStringLiteral("Brak pamięci na połączenie z serwerem SMTP.");
        return outcome;
    }

    TransferState state;
    state.Message = &message;
    state.Progress = &progress;
    state.Cancel = cancel;
    state.Total = message.TotalSize();

    const bool implicitTls = account.Security == SmtpSecurity::ImplicitTls;
    const QByteArray url = QStringLiteral("%1://%2:%3")
                               .arg(implicitTls ? QStringLiteral("smtps") : QStringLiteral("smtp"), host)
                               .arg(account.Port)
                               .toUtf8();
    const QByteArray from = envelope.From.toUtf8();
    const QByteArray user = account.User.toUtf8();
    const QByteArray password = account.Password.toUtf8();
    const QByteArray caFile = account.CaFile.toLocal8Bit();
    char detail[CURL_ERROR_SIZE] = {};

    CURL* handle = curl.get();
    curl_easy_setopt(handle, CURLOPT_URL, url.constData());
    curl_easy_setopt(handle, CURLOPT_PROTOCOLS_STR, "smtp,smtps");
    curl_easy_setopt(handle, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(handle, CURLOPT_PROXY, "");
    curl_easy_setopt(handle, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(account.ConnectTimeoutMs));
    curl_easy_setopt(handle, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(handle, CURLOPT_LOW_SPEED_TIME, static_cast<long>(account.StallTimeoutSeconds));
    curl_easy_setopt(handle, CURLOPT_ERRORBUFFER, detail);
    if (!implicitTls) {
        curl_easy_setopt(handle, CURLOPT_USE_SSL,
                         account.Security == SmtpSecurity::StartTlsRequired ? static_cast<long>(CURLUSESSL_ALL)
                                                                            : static_cast<long>(CURLUSESSL_TRY));
    }
    curl_easy_setopt(handle, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(handle, CURLOPT_SSL_VERIFYHOST, 2L);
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
    if (result == CURLE_OK) {
        state.Report(state.Total);
        outcome.Sent = true;
    } else if (state.Cancelled()) {
        outcome.Cancelled = true;
        outcome.Error = QStringLiteral("Wysyłanie wiadomości zostało przerwane.");
    } else if (!state.ReadError.isEmpty()) {
        outcome.Error = state.ReadError;
    } else {
        outcome.Error = ErrorText(result, detail, state.LastRefusal);
    }
    return outcome;
}
