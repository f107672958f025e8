/*
 * Gives records their id, a new GUID text when none is given, and reaches the main photo only
 * through StoredFilePath.
 */
#include "data/record_base.h"

#include "data/file_helpers.h"
#include "platform/guid.h"

#include <QFile>

QString P_Object::AssignId(const QString& id) {
    Id = id;
    if (Id.isEmpty()) Id = NewGuidString();
    return Id;
}

QString P_Object::PhotoPath() const {
    return StoredFilePath(Photo);
}

void P_Object::DeletePhotoFile() const {
    const QString path = PhotoPath();
    if (!path.isEmpty() && QFile::exists(path)) QFile::remove(path);
}
