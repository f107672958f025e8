#pragma once

#include <QString>

#include <stdexcept>

// A database operation that failed: a statement SQLite refused, a row that
// could not be read or written, a column that does not exist, a value that
// does not convert. The message is SQLite's own text or says what was asked.
class DatabaseError : public std::runtime_error {
public:
    explicit DatabaseError(const QString& message) : std::runtime_error(message.toStdString()) {}
};
