/*
 * Wraps one SQLite statement as a cursor over a select, and collects column values for one INSERT
 * or UPDATE that Post builds and runs. A select counts as current only while the connection's
 * Generation equals the one recorded when it opened. Every Close bumps run_, so RowFor refuses a
 * DatasetField made before it. Run closes both the select and any pending write before it prepares
 * anything.
 */
#include "platform/dataset.h"

#include "platform/database_error.h"
#include "platform/dates.h"
#include "platform/sqlite_connection.h"
#include "platform/sqlite_statement.h"

#include <QStringList>

#include <sqlite3.h>

namespace {

// A table or column name as an SQL identifier. Names come from the program's
// code, never from input; quoting keeps any of them a name all the same.
QString Identifier(const QString& name) {
    QString quoted = name;
    // A double quote in the name is doubled, so a"b becomes "a""b".
    quoted.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

}  // namespace

Dataset::Dataset(SqliteConnection& connection) : connection_(connection) {}

Dataset::~Dataset() {
    Close();
}

bool Dataset::Current() const {
    return statement_ != nullptr && generation_ == connection_.Generation();
}

void Dataset::Close() {
    // A statement from an earlier generation of the connection is only released, not reset.
    if (statement_ != nullptr && generation_ == connection_.Generation()) statement_->Reset();
    statement_.reset();
    onRow_ = false;
    empty_ = true;
    // Invalidates every field handed out for this select.
    ++run_;
    // Also drops any pending Insert or Edit.
    Cancel();
}

void Dataset::Run(const QString& sql, const QVariantList& params, bool open) {
    Close();
    rowsAffected_ = 0;
    std::shared_ptr<SqliteStatement> statement = connection_.Prepare(sql);
    try {
        statement->Bind(params);
        sqlite3* db = connection_.Handle();
        // Taken after binding and before the step, so only this statement's step can move the
        // total.
        const qint64 changesBefore = sqlite3_total_changes64(db);
        // A select's first row is fetched here; for any other statement this one step runs it.
        const bool row = statement->Step();
        if (!open) {
            // SQLite's count of changed rows is the last INSERT, UPDATE or
            // DELETE's; a statement that changed nothing (a DDL statement, a
            // DELETE that found no row) must report 0, not that count.
            rowsAffected_ = sqlite3_total_changes64(db) != changesBefore ? connection_.Changes() : 0;
            statement->Reset();
            return;
        }
        statement_ = std::move(statement);
        // Recorded so that a later change of the connection's generation makes this select stale.
        generation_ = connection_.Generation();
        onRow_ = row;
        // empty_ is fixed by the first step; onRow_ moves with Next.
        empty_ = !row;
    } catch (...) {
        // A failing bind or step leaves the statement reset before the error goes on, and no
        // select is then open.
        statement->Reset();
        throw;
    }
}

void Dataset::Open(const QString& sql, const QVariantList& params) {
    Run(sql, params, true);
}

void Dataset::ExecSQL(const QString& sql, const QVariantList& params) {
    Run(sql, params, false);
}

Dataset::State Dataset::GetState() const {
    if (writeState_ != State::Inactive) return writeState_;
    return Current() ? State::Browse : State::Inactive;
}

bool Dataset::Eof() const {
    return !Current() || !onRow_;
}

bool Dataset::IsEmpty() const {
    return !Current() || empty_;
}

void Dataset::Next() {
    if (Eof()) return;
    try {
        onRow_ = statement_->Step();
    } catch (...) {
        // A step that fails closes the select, so Eof and IsEmpty then report true.
        Close();
        throw;
    }
}

DatasetField Dataset::FieldByName(const QString& name) const {
    if (!Current()) throw DatabaseError(QStringLiteral("No select is open to read the field ") + name);
    const int index = statement_->ColumnIndex(name);
    if (index < 0) throw DatabaseError(QStringLiteral("Field '%1' not found").arg(name), QString(), name);
    // The field keeps run_, so reading it after the select is closed or reopened throws.
    return DatasetField(this, index, run_);
}

DatasetField Dataset::Field(int index) const {
    if (!Current()) throw DatabaseError(QStringLiteral("No select is open to read field %1").arg(index));
    // Valid indexes run from 0 to ColumnCount() - 1; a select of 3 columns accepts 0, 1 and 2.
    if (index < 0 || index >= statement_->ColumnCount())
        throw DatabaseError(QStringLiteral("Field %1 not found").arg(index));
    return DatasetField(this, index, run_);
}

QStringList Dataset::FieldNames() const {
    QStringList names;
    if (!Current()) return names;
    const int count = statement_->ColumnCount();
    for (int i = 0; i < count; ++i) names << QString::fromUtf8(sqlite3_column_name(statement_->Handle(), i));
    return names;
}

SqliteStatement* Dataset::RowFor(quint64 run) const {
    if (run != run_ || !Current()) throw DatabaseError(QStringLiteral("The field belongs to a closed select"));
    // Null when no row is current: past the last one, or on an empty select.
    return onRow_ ? statement_.get() : nullptr;
}

void Dataset::Insert(const QString& table) {
    // Starting a write discards the values of one not posted, but leaves the select open.
    Cancel();
    writeState_ = State::Insert;
    table_ = table;
}

void Dataset::Edit(const QString& table, const QString& keyColumn, const QVariant& key) {
    Cancel();
    writeState_ = State::Edit;
    table_ = table;
    keyColumn_ = keyColumn;
    key_ = key;
}

void Dataset::Set(const QString& column, QVariant value) {
    if (writeState_ == State::Inactive)
        throw DatabaseError(QStringLiteral("Set %1 without Insert or Edit").arg(column));
    // Names match case-insensitively, so Set of Title and then title keeps one value, the last.
    for (auto& [name, held] : values_)
        if (name.compare(column, Qt::CaseInsensitive) == 0) {
            held = std::move(value);
            return;
        }
    values_.emplace_back(column, std::move(value));
}

void Dataset::SetAsString(const QString& column, const QString& value) {
    Set(column, QVariant(value));  // a null QString binds "" too, never NULL
}

void Dataset::SetAsInteger(const QString& column, qint64 value) {
    Set(column, QVariant(value));
}

void Dataset::SetAsDateTime(const QString& column, double days) {
    // Stored as the text IsoDateText gives for the day count, not as a number.
    Set(column, QVariant(IsoDateText(DaysToDate(days))));
}

void Dataset::SetNull(const QString& column) {
    Set(column, QVariant());
}

void Dataset::Cancel() {
    writeState_ = State::Inactive;
    table_.clear();
    keyColumn_.clear();
    key_.clear();
    values_.clear();
}

void Dataset::Post() {
    if (writeState_ == State::Inactive) throw DatabaseError(QStringLiteral("Post without Insert or Edit"));
    QString sql;
    QVariantList params;
    params.reserve(static_cast<qsizetype>(values_.size()) + 1);
    if (writeState_ == State::Insert) {
        // With no value set, the row takes every column's default.
        if (values_.empty()) {
            sql = QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(Identifier(table_));
        } else {
            QStringList columns;
            QStringList marks;
            for (const auto& [name, value] : values_) {
                columns << Identifier(name);
                marks << QStringLiteral("?");
                params << value;
            }
            sql = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                      .arg(Identifier(table_), columns.join(QLatin1Char(',')), marks.join(QLatin1Char(',')));
        }
    } else {
        if (values_.empty()) {
            // Nothing to change: no statement runs, and the select and write state are closed as
            // ExecSQL would close them.
            Close();
            rowsAffected_ = 0;
            return;
        }
        QStringList assignments;
        for (const auto& [name, value] : values_) {
            assignments << Identifier(name) + QStringLiteral("=?");
            params << value;
        }
        // The key binds last, to the WHERE mark. Edit("docs", "id", 7) with Title set to "b" runs
        // UPDATE "docs" SET "Title"=? WHERE "id"=? with "b" and 7.
        params << key_;
        sql = QStringLiteral("UPDATE %1 SET %2 WHERE %3=?")
                  .arg(Identifier(table_), assignments.join(QLatin1Char(',')), Identifier(keyColumn_));
    }
    // ExecSQL closes the select first (and with it the row being written).
    ExecSQL(sql, params);
}
