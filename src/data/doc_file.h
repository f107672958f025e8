#pragma once

#include "lang/failure_reason.h"

#include "data/record_base.h"
#include "platform/pixel_rect.h"

#include <optional>

class FailedCopies;

// One attached file, scan or photo of a record. It lives in the attachment
// folder under StoredName; the inherited Id and Photo stay empty.
class P_DocFile : public P_Object {
public:
    QString StoredName;     // GUID text + the extension of the file it was copied from
    int ImageWidth = 0;     // the image's own size, recorded when a thumbnail is drawn;
    int ImageHeight = 0;    // 0 until then and when the file cannot be read
    bool Selected = false;  // selected in a thumbnail strip or file list
    PixelRect ThumbRect;    // its thumbnail's cell in the editor's photo strip
    QString DisplayName;    // name shown to the user, as a rule the source's name without extension
    QString DateText;       // date shown beside a document file, "" otherwise

    // Empties DisplayName, DateText and StoredName, zeroes the image size and
    // clears Selected; ThumbRect, Id and Photo stay.
    void Clear();

    // Without copying: StoredName = path (a stored name read back from the
    // database); true.
    // With copying: copies the file at path into the attachment folder under
    // a new GUID text + the path's extension (letter case kept), never over an
    // existing file, readable by the user alone (0600). True and StoredName
    // set when the copy succeeded; false with StoredName unchanged when it
    // failed, and *failure (when given) says why. DisplayName is the caller's.
    bool SetFromPath(const QString& path, bool copy, FailureCause* failure = nullptr);

    QString FileName() const { return StoredName; }

    // Attachment folder + StoredName; "" when StoredName is not a stored name
    // (see StoredFilePath), which every caller takes for a missing file.
    QString FullPath() const;

    void SetSelected(bool selected) { Selected = selected; }
    void ToggleSelected() { Selected = !Selected; }
};

// A new attached file for the file at path: copied into the attachment folder
// (SetFromPath with copying), DisplayName = FileNameWithoutExt(path). When the
// copy fails there is none: the path and the reason go into failures, and the
// caller adds nothing.
std::optional<P_DocFile> NewAttachedFile(const QString& path, FailedCopies& failures);
