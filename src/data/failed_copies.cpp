#include "data/failed_copies.h"

#include "lang/lang_admin.h"
#include "platform/ui.h"

void FailedCopies::Add(const QString& path, const QString& reason) {
    Lines_ << (reason.isEmpty() ? path : path + QStringLiteral(" (") + reason + QLatin1Char(')'));
}

QString FailedCopies::Message() const {
    return gLangAdmin.Text(QStringLiteral("KOM"), QStringLiteral("Nie można skopiować pliku do archiwum:")) +
           QStringLiteral("\n\n") + Lines_.join(QLatin1Char('\n'));
}

void FailedCopies::Report() const {
    if (!IsEmpty()) ui().ShowMessage(Message());
}
