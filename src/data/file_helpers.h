#pragma once

#include "lang/failure_reason.h"

#include <QString>

// Helpers for file names and for the files the program copies. Paths use "/";
// the file name of a path is the part after its last "/".

// The attachment folder of the open archive (gModel->FilesFolder, ending in
// "/"). gModel must be set.
QString AttachmentFolder();

// True when the name can be a stored name inside the attachment folder: not
// empty, not "." or "..", and without "/". Stored names are made by the
// program (a GUID text and an extension); a name read from a database that is
// not one never reaches a file.
bool IsStoredFileName(const QString& name);

// The path of a stored file: attachment folder + the name, or "" when the name
// fails IsStoredFileName, which every use then takes for a missing file. Every
// path built from a stored name comes from here (P_DocFile::FullPath,
// P_Object::PhotoPath), so that a crafted name ("../../etc/passwd") reaches
// no file outside the attachment folder, for viewing, opening, thumbnails,
// mail copies, exports and deletes alike.
QString StoredFilePath(const QString& storedName);

// The extension of the path's file name: from its last "." on, dot included,
// letter case kept; "" when the file name has no ".".
QString FileExtension(const QString& path);

// The text with each "\", "/", ":", "*", "?", '"', "<", ">" and "|" replaced
// by "_"; nothing else changes (the result may be empty).
QString SanitizeFileName(const QString& text);

// The path's file name without its extension ("/a/umowa.final.pdf" gives
// "umowa.final", ".profile" gives "").
QString FileNameWithoutExt(const QString& path);

// True when the path's extension, ASCII letters upper-cased, is one of .JPG
// .JPEG .GIF .BMP .PNG .TIFF .TIF.
bool IsImageFileName(const QString& path);

// Copies the source into `folder` (ending in "/"; the mail window's folder
// made for one send inside gTempFolder) as SanitizeFileName(name) + "_" +
// number + the source's extension in lower case; the copy is readable by the
// user alone. A file of that name already there is never replaced nor
// deleted (the copy then fails: it may be the user's own). Returns the target
// path whether or not the copy succeeded; callers test that the file exists
// before they use it, or look at *failure (when given): None when copied,
// otherwise why not (nothing of the copy is then left at the target).
QString CopyFileToTemp(const QString& folder, int number, const QString& name, const QString& sourcePath,
                       FailureCause* failure = nullptr);
