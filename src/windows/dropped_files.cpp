#include "windows/dropped_files.h"

#include "data/archive_model.h"
#include "data/baza_dm.h"
#include "data/document.h"
#include "data/file_helpers.h"
#include "platform/database_error.h"

namespace {

bool store(_DA_Item& document) {
    try {
        return BazaDM->SaveDocument(&document);
    } catch (const DatabaseError&) {
        return false;
    }
}

// Stores the document and lists a copy; a refused one leaves nothing behind.
void storeAndList(_DA_Item& document, DroppedFilesOutcome& outcome) {
    if (store(document)) {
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
    for (const QString& path : paths) {
        document.Name = FileNameWithoutExt(path);
        document.AddFile(path);
        document.Category1 = categoryId;
        document.AssignId(QString());
        if (!oneDocument) {
            storeAndList(document, outcome);
            document.ResetForNext();
        }
    }
    if (oneDocument && !paths.isEmpty()) storeAndList(document, outcome);
    return outcome;
}
