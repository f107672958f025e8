#pragma once

#include "platform/ui.h"

#include <QString>
#include <QStringList>

// An open-file dialog for pictures, shown through the Ui service. The user
// picks existing files only; one or, with `multiSelect`, several.
class PictureOpenDialog {
public:
    explicit PictureOpenDialog(bool multiSelect);

    // Shows the dialog. True when the user chose at least one file: Files then
    // holds them in the dialog's order and FileName the first. A cancelled
    // dialog returns false and leaves both as they were.
    bool Execute();

    bool MultiSelect() const { return Multi; }

    FileDialogOptions Options;  // caption, start folder and the picture filter
    QString FileName;
    QStringList Files;

private:
    bool Multi = false;
};
