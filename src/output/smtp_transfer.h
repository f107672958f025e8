#pragma once

#include "lang/failure_reason.h"

#include <QString>
#include <QStringList>

#include <atomic>
#include <functional>
#include <mutex>
#include <set>

class MailMessageStream;
struct MailMessage;

// How the connection to the mail server is protected.
enum class SmtpSecurity {
    ImplicitTls,       // TLS from the first byte ("smtps")
    StartTlsRequired,  // STARTTLS, and no sending when the server refuses it
    // STARTTLS when the server offers it, its certificate not checked (as
    // mail servers send to one another), plain otherwise. Only without a
    // login: with one, this is StartTlsRequired.
    StartTlsIfOffered,
};

// "Użyj SSL" on: implicit TLS on port 465, STARTTLS required on any other
// port; off: STARTTLS when the server offers it.
SmtpSecurity SmtpSecurityFor(bool useSsl, int port);

// How long a transfer may take before it is given up (TimedOut).
struct SmtpTimeLimits {
    int ConnectMs = 30000;  // to reach the server
    // A server that leaves a command (the end of the message included)
    // unanswered this long, or a connection that moves no byte this long
    // (a server that stops reading the message), given up within a second
    // after.
    int StallSeconds = 60;
    // The whole transfer: ConnectMs, AllowanceSeconds, and a second for
    // every SlowestBytesPerSecond bytes of the message, so that a server
    // answering (or taking the message) a little at a time cannot hold it
    // for ever, while a large message on a slow line still goes out.
    int AllowanceSeconds = 120;
    qint64 SlowestBytesPerSecond = 8 * 1024;

    // The limit of the whole transfer of a message of `bytes` bytes.
    qint64 OverallMs(qint64 bytes) const;
};

struct SmtpAccount {
    QString Host;
    int Port = 587;
    // No login when empty. A login is sent over an encrypted connection
    // only: with one, StartTlsIfOffered requires STARTTLS, and a server that
    // does not offer it (or whose offer was cut from its reply on the way)
    // gets nothing (EncryptionNotOffered).
    QString User;
    QString Password;
    SmtpSecurity Security = SmtpSecurity::StartTlsIfOffered;
    // Certificates are verified against the system's trust store, or against
    // this file of CA certificates (PEM) when it is given; with
    // StartTlsIfOffered and no login they are not checked.
    QString CaFile;
    SmtpTimeLimits Limits;
};

struct SmtpEnvelope {
    QString From;
    QStringList Recipients;
};

// The envelope of a message: its sender's address and the addresses of "To"
// and "Cc" (see EnvelopeAddress).
SmtpEnvelope EnvelopeOf(const MailMessage& message);

struct SmtpOutcome {
    bool Sent = false;
    bool Cancelled = false;
    // Why the server or the connection failed: a reason (the server's
    // answer to the command it refused included), or libcurl's own words.
    // None when the message was refused before connecting (see Error).
    FailureCause Cause;
    QString ServerReply;  // the server's refusal in its own words ("550 5.1.1 ..."); "" when none
    // Why it was not sent, in sentences for the user: the cause's text (for
    // a refused recipient with the address), then the server's refusal on a
    // line of its own. "" when sent.
    QString Error;
};

// Ends a transfer from another thread. The transfer's callbacks see the
// flag, and the connection's sockets are shut down, so that a transfer
// waiting for the server (which may take minutes to give up) ends at once.
class SmtpCancel {
public:
    void Cancel();
    bool Cancelled() const { return Flag.load(); }
    // Clears the flag for the next transfer.
    void Reset() { Flag = false; }

    // The transfer's sockets, while they are open (kept by SendMailMessage).
    void Attach(int socketHandle);
    void Detach(int socketHandle);

private:
    std::atomic<bool> Flag = false;
    std::mutex Lock;
    std::set<int> Sockets;
};

// Bytes of the message sent so far, of its total.
using SmtpProgress = std::function<void(qint64 sent, qint64 total)>;

// Connects, logs in, sends the message to the envelope's recipients and
// closes the connection, on the calling thread (it blocks until done).
// `progress` is called on the calling thread as bytes go out.
// `cancel->Cancel()` from any thread ends the transfer: the outcome is then
// Cancelled. Any failure (no server, refused connection, TLS or certificate
// failure, refused login, sender, recipient or message, a connection dropped
// on the way, an attachment that cannot be read) gives Sent false, its cause
// and the text for the user.
SmtpOutcome SendMailMessage(const SmtpAccount& account, const SmtpEnvelope& envelope, MailMessageStream& message,
                            const SmtpProgress& progress = {}, SmtpCancel* cancel = nullptr);
