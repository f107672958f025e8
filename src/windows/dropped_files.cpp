/*
 * Turns dropped file paths into documents: AddFile copies each path into the document being built.
 * Without oneDocument, each document is stored and listed as soon as its file is in, then cleared
 * for the next path. With oneDocument, the files gather in one document that is stored after the
 * loop. outcome collects the files that were not copied, the failures and the last stored ID.
 */
#include "windows/dropped_files.h"

#include "data/archive_model.h"
#include "data/baza_dm.h"
#include "data/document.h"
#include "data/file_helpers.h"

namespace {

// Stores the document and lists a copy; a refused one leaves nothing behind.
void storeAndList(_DA_Item& document, DroppedFilesOutcome& outcome) {
    // Only a failed store reaches the else branch; the Failure it fills is overwritten by each
    // later failure, so the last one wins.
    if (StoreDocument(document, outcome.Failure)) {
        outcome.LastStoredId = gModel->Documents.Add(document);
    } else {
        document.DeleteStoredFiles();
        ++outcome.Failed;
    }
}

}  // namespace

DroppedFilesOutcome MakeDocumentsFromFiles(const QStringList& paths, bool oneDocument, const QString& categoryId) {
    DroppedFilesOutcome outcome;
    _DA_Item document;
    bool holdsFiles = false;
    for (const QString& path : paths) {
        // A path that added nothing is skipped whole, so it neither renames the document nor marks
        // it as holding files.
        if (document.AddFile(path, outcome.NotCopied) == 0) continue;
        holdsFiles = true;
        document.Name = FileNameWithoutExt(path);
        document.Category1 = categoryId;
        document.AssignId(QString());
        if (!oneDocument) {
            storeAndList(document, outcome);
            document.ResetForNext();
        }
    }
    // holdsFiles keeps a document made only of failed copies from being stored: three paths that
    // all fail store nothing.
    if (oneDocument && holdsFiles) storeAndList(document, outcome);
    return outcome;
}
