/*
 * Runs SqliteConnection::CheckPages on a thread that the constructor starts. SQLite's progress
 * handler calls Interrupted, where Pause holds the check and stop_ ends it. Sound joins the thread
 * before it reads what Run wrote, so those results need no lock.
 */
#include "platform/database_page_check.h"

#include "platform/sqlite_connection.h"

#include <sqlite3.h>

// Safe to start here: thread_ is declared last, so every member Run touches is built first.
DatabasePageCheck::DatabasePageCheck(const QString& path) : thread_([this, path] { Run(path); }) {}

DatabasePageCheck::~DatabasePageCheck() {
    stop_ = true;
    // Wakes a held check so that it can see stop_ and end.
    Resume();
    if (thread_.joinable()) thread_.join();
}

void DatabasePageCheck::Pause() {
    paused_ = true;
}

void DatabasePageCheck::Resume() {
    if (!paused_.exchange(false)) return;
    // Under the lock, so that a check about to wait sees the change.
    const std::lock_guard lock(pauseMutex_);
    resumed_.notify_all();
}

bool DatabasePageCheck::Sound(QString* error) {
    Resume();
    if (thread_.joinable()) thread_.join();
    if (error != nullptr) *error = error_;
    return sound_;
}

bool DatabasePageCheck::Interrupted() {
    if (paused_) {
        std::unique_lock lock(pauseMutex_);
        resumed_.wait(lock, [this] { return !paused_ || stop_; });
    }
    return stop_;
}

void DatabasePageCheck::Run(const QString& path) {
    SqliteConnection connection;
    if (!connection.OpenForReading(path)) {
        error_ = QStringLiteral("The database cannot be opened for reading");
        failureCode_ = SQLITE_CANTOPEN;
        // sound_ stays false, so Sound reports the failure.
        return;
    }
    // Asked every thousand steps whether to wait or stop.
    sqlite3_progress_handler(
        connection.Handle(), 1000,
        [](void* check) { return static_cast<DatabasePageCheck*>(check)->Interrupted() ? 1 : 0; }, this);
    sound_ = connection.CheckPages(error_);
    failureCode_ = connection.FailureCode();
    failureSystemError_ = connection.FailureSystemError();
}
