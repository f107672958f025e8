#pragma once

#include <QString>
#include <QStringList>

// What became of files dropped on the document list.
struct DroppedFilesOutcome {
    QString LastStoredId;  // ID of the last document stored, "" when none was
    int Failed = 0;        // documents the database refused (not listed)
};

// Makes documents of dropped files: one document holding every file
// (oneDocument, named after the last file) or one per file (named after it).
// Each file is copied into the attachment folder; each document gets the
// category ID as its first category, is stored through the data module and,
// once stored, added to the model's document list (not sorted). A document
// the database refuses is not listed and its copies are deleted again.
DroppedFilesOutcome MakeDocumentsFromFiles(const QStringList& paths, bool oneDocument, const QString& categoryId);
