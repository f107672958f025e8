#pragma once

#include "platform/ui.h"
#include "windows/controls/labelled_edit.h"

class QToolButton;

// A labelled edit for a file name with a browse button beside it (named
// objectName + "Button"). The button opens an open-file dialog through the
// Ui service, starting at the edit's current text; a chosen file replaces
// the text, a cancelled dialog leaves it. The dialog accepts only an
// existing file.
class FileNameEdit : public LabelledEdit {
    Q_OBJECT
public:
    FileNameEdit(const QString& objectName, const QString& labelText, QWidget* parent = nullptr);

    QToolButton* BrowseButton() const { return Button; }

    // Caption, filter and default suffix of the dialog.
    FileDialogOptions DialogOptions;

    // What the browse button does.
    void Browse();

private:
    QToolButton* Button = nullptr;
};
