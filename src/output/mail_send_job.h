#pragma once

#include "output/mail_message.h"
#include "output/smtp_transfer.h"

#include <QObject>
#include <QString>

#include <thread>

// One message sent on a thread of its own, so that the window that started it
// stays responsive. The job touches no widget: it reports through its
// signals, which are emitted on its thread and reach receivers in other
// threads queued. Destroying the job (as when the program closes) cancels a
// transfer that still runs and waits for its thread.
class MailSendJob : public QObject {
    Q_OBJECT
public:
    explicit MailSendJob(QObject* parent = nullptr);
    ~MailSendJob() override;
    MailSendJob(const MailSendJob&) = delete;
    MailSendJob& operator=(const MailSendJob&) = delete;

    // Starts sending the message; the attachment files must stay until
    // Finished. A job that ran before is waited for first, so start the next
    // one only after its Finished.
    void Start(const SmtpAccount& account, const MailMessage& message);

    // Asks a running transfer to stop; it then finishes as cancelled.
    void Cancel();

signals:
    // Bytes of the message sent so far, of its total; in steps of at least
    // kProgressStep bytes, and once at the end.
    void Progress(qint64 sent, qint64 total);
    // The last signal of a start: sent; cancelled (by Cancel); or neither,
    // and why not.
    void Finished(bool sent, bool cancelled, const QString& error);

public:
    static constexpr qint64 kProgressStep = 32 * 1024;

private:
    void Run(SmtpAccount account, MailMessage message);
    void Wait();

    std::thread Worker;
    SmtpCancel Cancelling;
};
