#pragma once

#include <QString>

#include <optional>
#include <string_view>

class Dataset;
class DatabaseError;
class TextPool;
struct sqlite3_stmt;

// One column of a dataset's result, found once by name (Dataset::FieldByName)
// and then read on whatever row the dataset's cursor stands. Resolve it before
// a loop over many rows and read it inside: the position is looked up once.
//
// Reading at the end of the rows, or a NULL, gives "" and 0. A field is valid
// until its dataset is next opened, run or closed; reading it after that
// throws DatabaseError.
class DatasetField {
public:
    // The value as text: stored text unchanged, numbers in decimal.
    QString AsString() const;
    // The same, sharing the text with earlier rows through the pool (for
    // columns whose values repeat).
    QString AsString(TextPool& pool) const;
    // The same into a string the caller keeps from row to row: its memory is
    // reused, so long texts read from many rows cost no allocation each (a
    // NULL leaves it empty, not null).
    void ReadString(QString& into) const;
    // The stored text itself, as UTF-8, for readers that look at the bytes
    // before making a text: "" for NULL (and at the end of the rows),
    // nothing for a number or a blob (read those with AsString). The view
    // is valid until the cursor moves.
    std::optional<std::string_view> Utf8Text() const;
    // The value as SQLite holds it: its storage class and, for a text or a
    // blob, its bytes (a text in the database's encoding only when that is
    // UTF-8). At the end of the rows, a NULL. Read it before any other
    // reading of the value on the row: SQLite may give the storage class of
    // a value read as text as text. The view is valid until the cursor moves
    // or the value is read another way.
    enum class StorageClass { Null, Integer, Float, Text, Blob };
    struct StoredValue {
        StorageClass type = StorageClass::Null;
        std::string_view bytes;
    };
    StoredValue Stored() const;
    // The value as a 32-bit integer. Text must hold a whole number ("2",
    // " 2 "); any other text, or a number out of range, throws DatabaseError.
    int AsInteger() const;
    // The value as a day count from 30 December 1899, the fraction being the
    // time of day. Dates are stored as ISO 8601 text ("yyyy-MM-dd", optionally
    // followed by " hh:mm:ss" or "Thh:mm:ss"); a number is taken as a day
    // count; "" reads as 0; other text throws DatabaseError.
    double AsDateTime() const;
    bool IsNull() const;

    int Index() const { return index_; }

private:
    friend class Dataset;
    DatasetField(const Dataset* dataset, int index, quint64 run) : dataset_(dataset), index_(index), run_(run) {}
    // The error of a value that does not convert, naming this column.
    DatabaseError Unreadable(sqlite3_stmt* stmt, const QString& why) const;

    const Dataset* dataset_ = nullptr;
    int index_ = -1;
    quint64 run_ = 0;
};
