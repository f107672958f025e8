/*
 * Sends one message on a std::thread. Start joins any earlier thread, resets the shared SmtpCancel
 * and launches Run; Cancel only sets that flag, and the destructor cancels and then joins. Run
 * turns every exception into error text and always ends with one Finished.
 */
#include "output/mail_send_job.h"

#include "lang/failure_reason.h"

MailSendJob::MailSendJob(QObject* parent) : QObject(parent) {}

MailSendJob::~MailSendJob() {
    Cancel();
    Wait();
}

void MailSendJob::Start(const SmtpAccount& account, const MailMessage& message) {
    Wait();
    Cancelling.Reset();
    // The account and the message are passed by value, so the caller's objects may go away once
    // Start returns.
    Worker = std::thread(&MailSendJob::Run, this, account, message);
}

void MailSendJob::Cancel() {
    Cancelling.Cancel();
}

void MailSendJob::Wait() {
    if (Worker.joinable()) Worker.join();
}

void MailSendJob::Run(SmtpAccount account, MailMessage message) {
    SmtpOutcome outcome;
    try {
        MailMessageStream stream(message);
        qint64 reported = -1;
        outcome = SendMailMessage(
            account, EnvelopeOf(message), stream,
            [this, &reported](qint64 sent, qint64 total) {
                // Example with a step of 32 768: after 0, a call at 10 000 is skipped, and one at
                // 40 000 or at sent == total is emitted.
                if (reported >= 0 && sent - reported < kProgressStep && sent != total) return;
                reported = sent;
                emit Progress(sent, total);
            },
            &Cancelling);
    } catch (const MailError& error) {
        outcome.Error = error.Text();
    } catch (const std::exception& error) {
        outcome.Error = ExceptionText(&error);
    } catch (...) {
        outcome.Error = ExceptionText(nullptr);
    }
    emit Finished(outcome.Sent, outcome.Cancelled, outcome.Error);
}
