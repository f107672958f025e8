#pragma once

#include <QString>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>

// A check of every page of a database file (SqliteConnection::CheckPages) on
// a thread of its own, over a read-only connection of its own, while the
// caller goes on reading the file on other connections. Nothing is written
// to the file.
//
// The caller may hold the check while its own reading keeps every processor
// busy, and let it go on once a processor is free again: the check then
// takes only time the reading leaves unused.
class DatabasePageCheck {
public:
    // Starts checking the file at path.
    explicit DatabasePageCheck(const QString& path);
    // Stops a check still running and waits for its thread.
    ~DatabasePageCheck();
    DatabasePageCheck(const DatabasePageCheck&) = delete;
    DatabasePageCheck& operator=(const DatabasePageCheck&) = delete;

    // Holds the check where it is until Resume.
    void Pause();
    // Lets a held check go on; nothing when it is not held. Any thread.
    void Resume();

    // Waits for the check to end (going on if held): true when every page is
    // sound; false when the file is damaged or could not be read, error then
    // saying why, and FailureCode() and FailureSystemError() as
    // SqliteConnection's do.
    bool Sound(QString* error = nullptr);
    int FailureCode() const { return failureCode_; }
    int FailureSystemError() const { return failureSystemError_; }

private:
    void Run(const QString& path);
    // Called by SQLite every so many steps of the check: waits while the
    // check is held; true when it is to stop.
    bool Interrupted();

    std::atomic<bool> stop_{false};
    std::atomic<bool> paused_{false};
    std::mutex pauseMutex_;
    std::condition_variable resumed_;
    bool sound_ = false;
    QString error_;
    int failureCode_ = 0;
    int failureSystemError_ = 0;
    std::thread thread_;
};
