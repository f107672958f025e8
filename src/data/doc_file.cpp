#include "data/doc_file.h"

#include "data/file_helpers.h"
#include "platform/guid.h"

#include <QFile>

void P_DocFile::Clear() {
    DisplayName.clear();
    DateText.clear();
    StoredName.clear();
    ImageWidth = 0;
    ImageHeight = 0;
    Selected = false;
}

bool P_DocFile::SetFromPath(const QString& path, bool copy) {
    if (!copy) {
        StoredName = path;
        return true;
    }
    const QString storedName = NewGuidString() + FileExtension(path);
    // QFile::copy refuses an existing target, so a stored file is never
    // overwritten.
    if (!QFile::copy(path, AttachmentFolder() + storedName)) return false;
    StoredName = storedName;
    return true;
}

QString P_DocFile::FullPath() const {
    return AttachmentFolder() + StoredName;
}
