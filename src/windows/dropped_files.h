#pragma once

#include "data/failed_copies.h"
#include "lang/failure_reason.h"

#include <QString>
#include <QStringList>

// What became of files dropped on the document list.
struct DroppedFilesOutcome {
    QString LastStoredId;    // ID of the last document stored, "" when none was
    int Failed = 0;          // documents the database refused (not listed)
    FailureCause Failure;    // why the database refused the last of them
    FailedCopies NotCopied;  // files that could not be copied (in no document)
};

// Makes documents of dropped files: one document holding every file
// (oneDocument, named after the last file) or one per file (named after it).
// Each file is copied into the attachment folder; a file that cannot be is
// left out (NotCopied), and makes no document. Each document gets the
// category ID as its first category, is stored through the data module and,
// once stored, added to the model's document list (not sorted). A document
// the database refuses is not listed and its copies are deleted again.
DroppedFilesOutcome MakeDocumentsFromFiles(const QStringList& paths, bool oneDocument, const QString& categoryId);
