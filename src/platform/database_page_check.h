#pragma once

#include <QString>

#include <atomic>
#include <thread>

// A check of every page of a database file (SqliteConnection::CheckPages) on
// a thread of its own, over a read-only connection of its own, while the
// caller goes on reading the file on other connections. Nothing is written
// to the file.
class DatabasePageCheck {
public:
    // Starts checking the file at path.
    explicit DatabasePageCheck(const QString& path);
    // Stops a check still running and waits for its thread.
    ~DatabasePageCheck();
    DatabasePageCheck(const DatabasePageCheck&) = delete;
    DatabasePageCheck& operator=(const DatabasePageCheck&) = delete;

    // Waits for the check to end: true when every page is sound; false when
    // the file is damaged or could not be read, error then saying why.
    bool Sound(QString* error = nullptr);

private:
    void Run(const QString& path);

    std::atomic<bool> stop_{false};
    bool sound_ = false;
    QString error_;
    std::thread thread_;
};
