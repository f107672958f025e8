#pragma once

#include <QString>

// Base of every stored record (documents, persons, objects, categories) and
// of attached files. Records are values: lists hold them in vectors and copy
// them on adding. The destructor is not virtual; records are never deleted
// through a P_Object pointer.
class P_Object {
public:
    QString Id;     // GUID text with braces; "" until assigned
    QString Photo;  // stored name of the main photo in the attachment folder, "" when none

    QString GetId() const { return Id; }

    // Sets Id to the text; when that leaves Id empty, to a new GUID text.
    // Returns Id.
    QString AssignId(const QString& id);

    QString GetPhoto() const { return Photo; }
    void SetPhoto(const QString& photo) { Photo = photo; }

    // Attachment folder + Photo; "" when Photo is not a stored name (empty
    // included), which callers take for a missing file (StoredFilePath).
    QString PhotoPath() const;

    // Deletes the main photo's file from the attachment folder when Photo
    // names one and it exists; Photo itself stays. Errors are ignored.
    void DeletePhotoFile() const;

    // How the record is shown in lists, trees and edits.
    virtual QString DisplayText() const { return QString(); }
};
