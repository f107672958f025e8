#include "platform/database_page_check.h"

#include "platform/sqlite_connection.h"

#include <sqlite3.h>

DatabasePageCheck::DatabasePageCheck(const QString& path) : thread_([this, path] { Run(path); }) {}

DatabasePageCheck::~DatabasePageCheck() {
    stop_ = true;
    if (thread_.joinable()) thread_.join();
}

bool DatabasePageCheck::Sound(QString* error) {
    if (thread_.joinable()) thread_.join();
    if (error != nullptr) *error = error_;
    return sound_;
}

void DatabasePageCheck::Run(const QString& path) {
    SqliteConnection connection;
    if (!connection.OpenForReading(path)) {
        error_ = QStringLiteral("The database cannot be opened for reading");
        return;
    }
    // Asked every thousand steps whether the check is to stop.
    sqlite3_progress_handler(
        connection.Handle(), 1000, [](void* stop) { return static_cast<std::atomic<bool>*>(stop)->load() ? 1 : 0; },
        &stop_);
    sound_ = connection.CheckPages(error_);
}
