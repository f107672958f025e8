#include "windows/archive_job.h"

#include "windows/handler_guard.h"

#include <QThread>

#include <exception>
#include <new>
#include <system_error>

namespace {

// Why the exception being handled ended the work: memory, or a system
// error by its number; nothing more is known of any other (its own text, a
// library's, is not for the user).
FailureCause causeOfCurrentException() {
    try {
        throw;
    } catch (const std::bad_alloc&) {
        return {FailureReason::OutOfMemory, {}};
    } catch (const std::system_error& error) {
        const std::error_category& category = error.code().category();
        if (category == std::generic_category() || category == std::system_category())
            return CauseOfSystemError(error.code().value());
        return {};
    } catch (...) {
        return {};
    }
}

}  // namespace

ArchiveJob::ArchiveJob(QObject* parent) : QObject(parent) {}

ArchiveJob::~ArchiveJob() {
    StopAndWait();
}

bool ArchiveJob::Start(const QString& archive, Work work) {
    if (Running()) return false;
    const quint64 run = ++run_;
    stop_ = false;
    percent_ = -1;
    outcome_ = {};
    thread_ = QThread::create([this, run, archive, work = std::move(work)] {
        ArchiveCallbacks callbacks;
        callbacks.cancelRequested = [this] { return stop_.load(); };
        callbacks.progress = [this](double share) {
            const int percent = static_cast<int>(share * 100);  // truncated, as the bar shows it
            if (percent_.exchange(percent) == percent) return;
            QMetaObject::invokeMethod(
                this, [this, percent] { emit Progress(percent); }, Qt::QueuedConnection);
        };
        try {
            outcome_ = work(callbacks);
        } catch (...) {
            // Nothing may leave the thread; the work's files are its own to tidy.
            outcome_ = ArchiveOutcome::Failure(ArchiveOutcome::Status::Broken, archive, causeOfCurrentException());
        }
        QMetaObject::invokeMethod(
            this, [this, run] { WorkEnded(run); }, Qt::QueuedConnection);
    });
    thread_->start();
    return true;
}

void ArchiveJob::Stop() {
    stop_ = true;
}

ArchiveOutcome ArchiveJob::StopAndWait() {
    if (!Running()) return {};
    Stop();
    thread_->wait();
    delete thread_;
    thread_ = nullptr;
    ++run_;  // the queued end of the stopped work no longer counts
    return outcome_;
}

void ArchiveJob::WorkEnded(quint64 run) {
    if (run != run_ || !thread_) return;
    thread_->wait();
    delete thread_;
    thread_ = nullptr;
    emit Finished(outcome_);
}
