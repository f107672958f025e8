// The document editor's files tab "Pliki" and adding a file by its path.

#include "windows/dokarium_item_form.h"

#include "data/doc_file.h"
#include "data/file_helpers.h"

#include <QFileInfo>

void TDokariumItemForm::BuildFilesTab() {}

void TDokariumItemForm::FillFileRows(int /*indexToSelect*/) {}

void TDokariumItemForm::AddFileByPath(const QString& path) {
    if (!QFileInfo(path).isFile()) return;
    P_DocFile file;
    file.SetFromPath(path, true);
    file.DisplayName = FileNameWithoutExt(path);
    if (IsImageFileName(path)) {
        Photos.Add(file);
        RefreshPhotoStrip();
    } else {
        Files.Add(file);
        FillFileRows(-1);
    }
    UpdateTabCaptions();
    SetModified(true);
}
