/*
 * Reads one column of the row that a Dataset's cursor stands on, straight from the SQLite
 * statement, and converts the stored value into text, a 32-bit integer or a day count. Each read
 * first asks the dataset for the statement through RowFor, passing the run the field was made in,
 * so a field from an earlier open throws. A field read past the last row gets no statement and
 * yields "" or 0. Conversions switch on sqlite3_column_type, and failed ones throw the error built
 * by Unreadable, which names the column.
 */
#include "platform/dataset_field.h"

#include "platform/database_error.h"
#include "platform/dataset.h"
#include "platform/dates.h"
#include "platform/sqlite_statement.h"
#include "platform/text_pool.h"

#include <QDate>
#include <QStringDecoder>

#include <sqlite3.h>

#include <charconv>
#include <cmath>
#include <limits>

namespace {

// Only these four ASCII blanks are trimmed around integer text; any other whitespace leaves the
// text unreadable as a number.
bool IsBlank(unsigned char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// Reads count digits at pos into value; false if any is not a digit.
bool ReadDigits(const char* text, int size, int pos, int count, int& value) {
    // The range is checked first so that a short text fails instead of reading past size.
    if (pos + count > size) return false;
    value = 0;
    for (int i = pos; i < pos + count; ++i) {
        if (text[i] < '0' || text[i] > '9') return false;
        // Callers ask for at most four digits, so value cannot overflow.
        value = value * 10 + (text[i] - '0');
    }
    return true;
}

// "yyyy-MM-dd", optionally followed by " hh:mm[:ss[.fff]]" or "T...", as a
// day count with the time of day as the fraction.
bool ParseIsoDateTime(const char* text, int size, double& days) {
    int year = 0, month = 0, day = 0;
    // The size check comes first so that text[4] and text[7] lie inside the text. For example,
    // "2016-03-05" gives year 2016, month 3 and day 5.
    if (size < 10 || !ReadDigits(text, size, 0, 4, year) || text[4] != '-' || !ReadDigits(text, size, 5, 2, month) ||
        text[7] != '-' || !ReadDigits(text, size, 8, 2, day))
        return false;
    // QDate refuses days that do not exist, such as 2012-02-31, so such text fails here instead of
    // rolling over into the next month.
    const QDate date(year, month, day);
    if (!date.isValid()) return false;
    days = DateToDays(date);
    if (size == 10) return true;
    int hour = 0, minute = 0, second = 0;
    // text[10] exists because size is above 10 here. ReadDigits bounds-checks the hour, and the
    // size < 16 test runs before text[13] is read.
    if ((text[10] != ' ' && text[10] != 'T') || !ReadDigits(text, size, 11, 2, hour) || size < 16 || text[13] != ':' ||
        !ReadDigits(text, size, 14, 2, minute) || hour > 23 || minute > 59)
        return false;
    int pos = 16;
    // Seconds and a fraction are optional; the fraction's digits are only skipped, so they add
    // nothing to the day count.
    if (pos < size && text[pos] == ':') {
        if (!ReadDigits(text, size, pos + 1, 2, second) || second > 59) return false;
        pos += 3;
        if (pos < size && text[pos] == '.') {
            ++pos;
            while (pos < size && text[pos] >= '0' && text[pos] <= '9') ++pos;
        }
    }
    // Anything left over, such as a time zone suffix, makes the whole text refused.
    if (pos != size) return false;
    // For example, 12:00:00 adds 43200 / 86400 = 0.5 to the day count.
    days += (hour * 3600 + minute * 60 + second) / 86400.0;
    return true;
}

}  // namespace

DatabaseError DatasetField::Unreadable(sqlite3_stmt* stmt, const QString& why) const {
    // The error names the column as the result set labels it.
    return DatabaseError(why, QString(), QString::fromUtf8(sqlite3_column_name(stmt, index_)));
}

bool DatasetField::IsNull() const {
    SqliteStatement* row = dataset_->RowFor(run_);
    // At the end of the rows the field reads as NULL.
    return row == nullptr || sqlite3_column_type(row->Handle(), index_) == SQLITE_NULL;
}

QString DatasetField::AsString() const {
    SqliteStatement* row = dataset_->RowFor(run_);
    if (row == nullptr) return {};
    sqlite3_stmt* stmt = row->Handle();
    switch (sqlite3_column_type(stmt, index_)) {
        case SQLITE_NULL:
            return {};
        case SQLITE_INTEGER:
            return QString::number(sqlite3_column_int64(stmt, index_));
        case SQLITE_FLOAT:
            // Fifteen significant digits keep a value such as 0.1 printing as "0.1" rather than a
            // longer expansion.
            return QString::number(sqlite3_column_double(stmt, index_), 'g', 15);
        // Text and blobs both come here. The byte count is read after sqlite3_column_text so that
        // it counts the text form that was just fetched.
        default: {
            const char* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, index_));
            return QString::fromUtf8(text, sqlite3_column_bytes(stmt, index_));
        }
    }
}

QString DatasetField::AsString(TextPool& pool) const {
    SqliteStatement* row = dataset_->RowFor(run_);
    if (row == nullptr) return {};
    sqlite3_stmt* stmt = row->Handle();
    // Only stored text goes through the pool; NULL and numbers convert as AsString does, which
    // looks up the row again.
    if (sqlite3_column_type(stmt, index_) != SQLITE_TEXT) return AsString();  // NULL, numbers
    const char* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, index_));
    return pool.Text(std::string_view(text, static_cast<size_t>(sqlite3_column_bytes(stmt, index_))));
}

std::optional<std::string_view> DatasetField::Utf8Text() const {
    SqliteStatement* row = dataset_->RowFor(run_);
    // The end of the rows and a NULL both give the empty view, so a caller cannot tell them apart
    // by the result.
    if (row == nullptr) return std::string_view();
    sqlite3_stmt* stmt = row->Handle();
    switch (sqlite3_column_type(stmt, index_)) {
        case SQLITE_NULL:
            return std::string_view();
        case SQLITE_TEXT:
            return std::string_view(reinterpret_cast<const char*>(sqlite3_column_text(stmt, index_)),
                                    static_cast<size_t>(sqlite3_column_bytes(stmt, index_)));
        default:
            return std::nullopt;
    }
}

DatasetField::StoredValue DatasetField::Stored() const {
    SqliteStatement* row = dataset_->RowFor(run_);
    // A default StoredValue is Null with empty bytes.
    if (row == nullptr) return {};
    sqlite3_stmt* stmt = row->Handle();
    switch (sqlite3_column_type(stmt, index_)) {
        case SQLITE_INTEGER:
            return {StorageClass::Integer, {}};
        case SQLITE_FLOAT:
            return {StorageClass::Float, {}};
        case SQLITE_TEXT:
            return {StorageClass::Text,
                    std::string_view(reinterpret_cast<const char*>(sqlite3_column_text(stmt, index_)),
                                     static_cast<size_t>(sqlite3_column_bytes(stmt, index_)))};
        case SQLITE_BLOB: {
            // A zero-length blob may come back as a null pointer; it is mapped to an empty view.
            const void* blob = sqlite3_column_blob(stmt, index_);
            const int size = sqlite3_column_bytes(stmt, index_);
            return {StorageClass::Blob,
                    blob != nullptr ? std::string_view(static_cast<const char*>(blob), static_cast<size_t>(size))
                                    : std::string_view()};
        }
        // Only SQLITE_NULL reaches this branch.
        default:
            return {};
    }
}

void DatasetField::ReadString(QString& into) const {
    SqliteStatement* row = dataset_->RowFor(run_);
    const int type = row != nullptr ? sqlite3_column_type(row->Handle(), index_) : SQLITE_NULL;
    if (type == SQLITE_NULL) {
        into.resize(0);  // "" that keeps its memory for the next row
        return;
    }
    // Numbers go through AsString, which allocates a new string instead of reusing into's memory.
    if (type != SQLITE_TEXT) {
        into = AsString();
        return;
    }
    sqlite3_stmt* stmt = row->Handle();
    const char* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, index_));
    const qsizetype bytes = sqlite3_column_bytes(stmt, index_);
    // UTF-16 never needs more code units than UTF-8 has bytes.
    into.resize(bytes);
    // A fresh decoder for each read carries no state over from an earlier row.
    QStringDecoder decoder(QStringDecoder::Utf8);
    // appendToBuffer decodes into the space already sized and returns where it stopped; the resize
    // trims the unused code units. For example, "ąb" is 3 bytes, so the buffer holds 3 units,
    // decoding yields 2, and the string is cut to 2.
    const QChar* end = decoder.appendToBuffer(into.data(), QByteArrayView(text, bytes));
    into.resize(end - into.constData());
}

int DatasetField::AsInteger() const {
    SqliteStatement* row = dataset_->RowFor(run_);
    if (row == nullptr) return 0;
    sqlite3_stmt* stmt = row->Handle();
    qint64 value = 0;
    switch (sqlite3_column_type(stmt, index_)) {
        case SQLITE_NULL:
            return 0;
        case SQLITE_INTEGER:
            value = sqlite3_column_int64(stmt, index_);
            break;
        case SQLITE_FLOAT: {
            const double number = sqlite3_column_double(stmt, index_);
            // The negated test also catches NaN. 9.0e18 stays below the qint64 limit of about
            // 9.22e18, so llround cannot overflow.
            if (!(std::abs(number) < 9.0e18)) throw Unreadable(stmt, QStringLiteral("Not a whole number"));
            // This rounds half away from zero, so 2.5 gives 3; 2.7 also becomes 3, because a
            // fraction is not refused.
            value = std::llround(number);
            break;
        }
        case SQLITE_TEXT: {
            const char* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, index_));
            int begin = 0;
            int end = sqlite3_column_bytes(stmt, index_);
            while (begin < end && IsBlank(text[begin])) ++begin;
            while (end > begin && IsBlank(text[end - 1])) --end;
            // from_chars accepts a leading minus but not a plus, so one plus is skipped here;
            // "+-2" still fails.
            if (begin < end && text[begin] == '+') ++begin;
            const auto [stop, error] = std::from_chars(text + begin, text + end, value);
            // The whole trimmed text must be consumed: " 2 " reads as 2, while "2x" and "" throw.
            // A number beyond qint64 throws too, through the out-of-range error.
            if (begin == end || error != std::errc() || stop != text + end)
                throw Unreadable(stmt, QStringLiteral("'%1' is not a whole number").arg(AsString()));
            break;
        }
        default:
            throw Unreadable(stmt, QStringLiteral("Not a whole number"));
    }
    // For example, the text "3000000000" fits in qint64 but is above 2147483647, so it throws
    // here.
    if (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max())
        throw Unreadable(stmt, QStringLiteral("%1 is out of the integer range").arg(value));
    return static_cast<int>(value);
}

double DatasetField::AsDateTime() const {
    SqliteStatement* row = dataset_->RowFor(run_);
    if (row == nullptr) return 0;
    sqlite3_stmt* stmt = row->Handle();
    switch (sqlite3_column_type(stmt, index_)) {
        case SQLITE_NULL:
            return 0;
        case SQLITE_INTEGER:
        case SQLITE_FLOAT:
            // Stored numbers are taken as day counts as they stand, fraction included.
            return sqlite3_column_double(stmt, index_);
        default: {
            const char* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, index_));
            const int size = sqlite3_column_bytes(stmt, index_);
            // An empty text reads as 0, like NULL.
            if (size == 0) return 0;
            double days = 0;
            if (!ParseIsoDateTime(text, size, days))
                throw Unreadable(stmt, QStringLiteral("'%1' is not a date").arg(AsString()));
            return days;
        }
    }
}
