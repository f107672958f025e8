/*
 * Collects the files one action could not copy, then shows a single message of them: a translated
 * heading, a blank line, then FailedFilesText's lines.
 */
#include "data/failed_copies.h"

#include "lang/lang_admin.h"
#include "platform/ui.h"

void FailedCopies::Add(const QString& path, const FailureCause& cause) {
    Files_.push_back({path, cause});
}

QString FailedCopies::Message() const {
    return gLangAdmin.Text(QStringLiteral("KOM"), QStringLiteral("Nie można skopiować pliku do archiwum:")) +
           QStringLiteral("\n\n") + FailedFilesText(Files_);
}

void FailedCopies::Report() const {
    if (!IsEmpty()) ui().ShowMessage(Message());
}
