#pragma once

#include "output/archive_outcome.h"

#include <QObject>

#include <atomic>
#include <functional>

class QThread;

// Runs one archive operation (a backup or a restore) on a thread of its own
// and reports back on the thread that owns the job (the window's) through
// queued calls: Progress in whole percent as it changes, then Finished with
// the outcome. The work gets callbacks that see Stop(); it must not touch
// any widget. Destroying the job stops the work and waits for it.
class ArchiveJob : public QObject {
    Q_OBJECT
public:
    using Work = std::function<ArchiveOutcome(const ArchiveCallbacks&)>;

    explicit ArchiveJob(QObject* parent = nullptr);
    ~ArchiveJob() override;

    // Starts the work on the archive at `archive` (the backup written or
    // the one restored); false (and nothing started) while a work still
    // runs. A work that lets an exception out finishes as Broken, naming
    // the archive and what failed (memory, a system error by its number,
    // else nothing more).
    bool Start(const QString& archive, Work work);
    bool Running() const { return thread_ != nullptr; }

    // Asks the running work to end; it then finishes as Cancelled unless it
    // was already done. Returns at once.
    void Stop();

    // Stops the work and waits for its thread; returns its outcome. Finished
    // is then not emitted for it. Done when nothing runs.
    ArchiveOutcome StopAndWait();

signals:
    void Progress(int percent);
    void Finished(const ArchiveOutcome& outcome);

private:
    void WorkEnded(quint64 run);

    QThread* thread_ = nullptr;
    quint64 run_ = 0;  // counts the works started, so a late report of an abandoned one is ignored
    std::atomic<bool> stop_{false};
    std::atomic<int> percent_{-1};
    ArchiveOutcome outcome_;  // written by the work's thread before it ends
};
