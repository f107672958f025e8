#include "windows/handler_guard.h"

#include "lang/database_failure.h"
#include "lang/lang_admin.h"
#include "platform/ui.h"

void ShowUncaughtException(const QString& message) {
    try {
        ui().ShowMessage(message);
    } catch (...) {
        // Nothing can be shown (no Ui service, or the box itself failed);
        // the program still goes on.
    }
}

void ShowUncaughtDatabaseError(const DatabaseError& error) {
    if (error.Code() == 0) return ShowUncaughtException(QString::fromUtf8(error.what()));
    ShowUncaughtException(
        WithFailureCause(gLangAdmin.Text(QStringLiteral("KOM"), QStringLiteral("Wystąpił błąd bazy danych")),
                         CauseOfDatabaseError(error)));
}
