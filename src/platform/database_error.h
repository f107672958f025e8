#pragma once

#include <QString>

#include <stdexcept>

// A database operation that failed: a statement SQLite refused, a row that
// could not be read or written, a column that does not exist, a value that
// does not convert. The message is SQLite's own text or says what was asked,
// and may name the statement; Reason() never does, so it is what the user
// may be shown.
class DatabaseError : public std::runtime_error {
public:
    explicit DatabaseError(const QString& message, QString reason = {}, QString column = {})
        : std::runtime_error(message.toStdString()),
          Reason_(reason.isEmpty() ? message : std::move(reason)),
          Column_(std::move(column)) {}

    // Why it failed, in SQLite's own words ("database or disk is full"),
    // without the statement.
    const QString& Reason() const { return Reason_; }
    // The column that could not be read or does not exist; "" otherwise.
    const QString& Column() const { return Column_; }

private:
    QString Reason_;
    QString Column_;
};
