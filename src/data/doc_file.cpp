/*
 * Keeps an attached file's fields and brings a file into the attachment folder. NewAttachedFile
 * builds a P_DocFile through SetFromPath with copying and names it after the source file. When the
 * copy fails it records the failure in the caller's FailedCopies and returns no file.
 */
#include "data/doc_file.h"

#include "data/failed_copies.h"
#include "data/file_helpers.h"
#include "platform/guid.h"
#include "platform/private_files.h"

void P_DocFile::Clear() {
    DisplayName.clear();
    DateText.clear();
    StoredName.clear();
    ImageWidth = 0;
    ImageHeight = 0;
    Selected = false;
}

bool P_DocFile::SetFromPath(const QString& path, bool copy, FailureCause* failure) {
    if (!copy) {
        StoredName = path;
        return true;
    }
    // A fresh GUID for each copy keeps two sources with the same name, such as two scan.jpg from
    // different folders, from landing on one stored file.
    const QString storedName = NewGuidString() + FileExtension(path);
    int error = 0;
    if (!CopyToNewFile(path, AttachmentFolder() + storedName, &error)) {
        if (failure != nullptr) *failure = CauseOfSystemError(error);
        return false;
    }
    StoredName = storedName;
    return true;
}

QString P_DocFile::FullPath() const {
    return StoredFilePath(StoredName);
}

std::optional<P_DocFile> NewAttachedFile(const QString& path, FailedCopies& failures) {
    P_DocFile file;
    FailureCause failure;
    if (!file.SetFromPath(path, true, &failure)) {
        failures.Add(path, failure);
        return std::nullopt;
    }
    file.DisplayName = FileNameWithoutExt(path);
    return file;
}
