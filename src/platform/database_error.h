#pragma once

#include <QString>

#include <stdexcept>

// A database operation that failed: a statement SQLite refused, a row that
// could not be read or written, a column that does not exist, a value that
// does not convert. The message is SQLite's own text or says what was asked,
// and may name the statement; Reason() never does. What the user is told
// comes from Code() and SystemError() (lang/database_failure.h), SQLite's
// own words only as the last resort.
class DatabaseError : public std::runtime_error {
public:
    explicit DatabaseError(const QString& message, QString reason = {}, QString column = {}, int code = 0,
                           int systemError = 0)
        : std::runtime_error(message.toStdString()),
          Reason_(reason.isEmpty() ? message : std::move(reason)),
          Column_(std::move(column)),
          Code_(code),
          SystemError_(systemError) {}

    // Why it failed, in SQLite's own words ("database or disk is full"),
    // without the statement.
    const QString& Reason() const { return Reason_; }
    // The column that could not be read or does not exist; "" otherwise.
    const QString& Column() const { return Column_; }
    // SQLite's extended result code (SQLITE_READONLY_DBMOVED, SQLITE_IOERR_WRITE,
    // ...); 0 for a failure the program found itself (a missing column, a
    // value that does not convert).
    int Code() const { return Code_; }
    // The system's error number behind an I/O or open failure (errno), as
    // SQLite kept it; 0 when there is none.
    int SystemError() const { return SystemError_; }

private:
    QString Reason_;
    QString Column_;
    int Code_ = 0;
    int SystemError_ = 0;
};
