#include "data/baza_dm.h"

#include "lang/database_failure.h"
#include "lang/lang_admin.h"
#include "platform/database_error.h"
#include "platform/sorted_string_list.h"
#include "platform/ui.h"

TBazaDM* BazaDM = nullptr;

namespace {

// The cause of a failed open or page check, from the codes it gave.
FailureCause CauseOfFailedOpen(int code, int systemError) {
    return CauseOfDatabaseError(DatabaseError(QString(), QString(), {}, code, systemError));
}

}  // namespace

bool TBazaDM::RunQuery(const QString& statement, bool open, const QVariantList& params) {
    try {
        ADOQuery.Close();
        if (open)
            ADOQuery.Open(statement, params);
        else
            ADOQuery.ExecSQL(statement, params);
        lastFailure_ = {};
        return true;
    } catch (const DatabaseError& error) {
        lastFailure_ = CauseOfDatabaseError(error);
        // The loads go on past a select that failed; the document list's
        // reload reports the first failure to read the archive at its end.
        NoteReadFailure(lastFailure_);
        return false;
    } catch (...) {
        lastFailure_ = {};
        return false;
    }
}

bool TBazaDM::Connect(const QString& path, PageCheck check) {
    pageCheck_.reset();  // of the file before
    try {
        DatabasePath = path;
        ADOQuery.Close();
        const auto pages =
            check == PageCheck::Now ? SqliteConnection::PageCheck::Now : SqliteConnection::PageCheck::ByCaller;
        if (!ADOConnection.Open(path, nullptr, pages)) {
            lastFailure_ = CauseOfFailedOpen(ADOConnection.FailureCode(), ADOConnection.FailureSystemError());
            return false;
        }
        if (!HoldsArchiveTables()) {
            // Another program's database: refused as a damaged file would be,
            // before the upgrade could write to it. Its tables are no reason
            // the user is told; a file that could not be read is.
            if (!IsArchiveReadFailure(lastFailure_)) lastFailure_ = {};
            ADOConnection.Close();
            return false;
        }
        if (check == PageCheck::Meanwhile) pageCheck_ = std::make_unique<DatabasePageCheck>(path);
        ADOConnectionAfterConnect();
        // The upgrade may have found the pages damaged (FinishPageCheck).
        if (!ADOConnection.IsOpen()) return false;
        lastFailure_ = {};
        return true;
    } catch (...) {
        pageCheck_.reset();
        ADOQuery.Close();
        ADOConnection.Close();
        lastFailure_ = {};
        return false;
    }
}

bool TBazaDM::FinishPageCheck() {
    if (!pageCheck_) return true;
    const bool sound = pageCheck_->Sound();
    if (!sound) {
        lastFailure_ = CauseOfFailedOpen(pageCheck_->FailureCode(), pageCheck_->FailureSystemError());
        ADOQuery.Close();
        ADOConnection.Close();
    }
    pageCheck_.reset();
    return sound;
}

bool TBazaDM::HoldsArchiveTables() {
    if (!RunQuery(QStringLiteral("select count(*) from sqlite_master where type='table' and "
                                 "upper(name) in ('DOK_ITEMS','DOK_OSOBY','DOK_OBIEKTY','DOK_KATEGORIE')"),
                  true))
        return false;
    const bool all = ADOQuery.Field(0).AsInteger() == 4;
    ADOQuery.Close();
    return all;
}

void TBazaDM::AddMissingColumns(const QString& table, const QList<QPair<QString, QString>>& columns) {
    try {
        if (!RunQuery(QStringLiteral("select name from pragma_table_info(?)"), true, {table})) return;
        QStringList present;
        const DatasetField name = ADOQuery.FieldByName(QStringLiteral("name"));
        for (; !ADOQuery.Eof(); ADOQuery.Next()) present << name.AsString().toUpper();
        ADOQuery.Close();
        if (present.isEmpty()) return;  // no such table: nothing to upgrade
        for (const auto& [column, type] : columns) {
            if (present.contains(column.toUpper())) continue;
            // Nothing is written to a file before its pages are known sound.
            if (!FinishPageCheck()) return;
            RunQuery(QStringLiteral("ALTER TABLE %1 ADD COLUMN %2 %3").arg(table, column, type), false);
        }
    } catch (...) {
        // The upgrade reports nothing; a column that could not be added is
        // tried again at the next connect.
    }
}

void TBazaDM::ADOConnectionAfterConnect() {
    AddMissingColumns(QStringLiteral("DOK_OSOBY"), {
                                                       {QStringLiteral("WLPOLE1_L"), QStringLiteral("VARCHAR(60)")},
                                                       {QStringLiteral("WLPOLE2_L"), QStringLiteral("VARCHAR(60)")},
                                                       {QStringLiteral("WLPOLE3_L"), QStringLiteral("VARCHAR(60)")},
                                                       {QStringLiteral("WLPOLE4_L"), QStringLiteral("VARCHAR(60)")},
                                                       {QStringLiteral("WLPOLE5_L"), QStringLiteral("VARCHAR(60)")},
                                                       {QStringLiteral("WLPOLE1_V"), QStringLiteral("VARCHAR(200)")},
                                                       {QStringLiteral("WLPOLE2_V"), QStringLiteral("VARCHAR(200)")},
                                                       {QStringLiteral("WLPOLE3_V"), QStringLiteral("VARCHAR(200)")},
                                                       {QStringLiteral("WLPOLE4_V"), QStringLiteral("VARCHAR(200)")},
                                                       {QStringLiteral("WLPOLE5_V"), QStringLiteral("VARCHAR(200)")},
                                                   });
    // A file whose pages the check found damaged is closed by now.
    if (!ADOConnection.IsOpen()) return;
    // Dates are ISO 8601 text ("yyyy-MM-dd").
    AddMissingColumns(QStringLiteral("DOK_ITEMS"), {{QStringLiteral("DATE_INSERT"), QStringLiteral("TEXT")}});
}

int TBazaDM::AskYesNoCancel(const QString& question) {
    const int answer =
        ui().AskYesNoCancel(question, gLangAdmin.Text(QStringLiteral("KOM"), QStringLiteral("Pytanie?")));
    return answer == 1 || answer == 2 ? answer : 0;
}

void TBazaDM::LoadDistinctValues(SortedStringList& list, const QString& statement, const QVariantList& params) {
    list.Clear();
    if (!RunQuery(statement, true, params)) return;
    const DatasetField value = ADOQuery.Field(0);
    for (; !ADOQuery.Eof(); ADOQuery.Next()) list.Add(value.AsString());
}

bool StoreDocument(_DA_Item& document, FailureCause& cause) {
    try {
        if (BazaDM->SaveDocument(&document)) return true;
        cause = BazaDM->LastFailure();
    } catch (const DatabaseError& error) {
        cause = CauseOfDatabaseError(error);
    }
    return false;
}

QString SaveFailureMessage(const FailureCause& cause, const QString& path) {
    const QString frame =
        gLangAdmin.Text(QStringLiteral("KOM"), QStringLiteral("Wystąpił błąd podczas zapisu do bazy danych"));
    if (path.isEmpty()) return WithFailureCause(frame, cause);
    return frame + QStringLiteral(":\n\n") + WithFailureCause(path, cause);
}
