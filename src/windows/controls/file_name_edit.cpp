/*
 * A LabelledEdit with a "..." tool button whose click runs Browse through ConnectHandler.
 */
#include "windows/controls/file_name_edit.h"

#include "windows/handler_guard.h"

#include <QToolButton>

FileNameEdit::FileNameEdit(const QString& objectName, const QString& labelText, QWidget* parent)
    : LabelledEdit(objectName, labelText, parent) {
    // Parented the same way as the label: to the edit's parent when one is given, otherwise to the
    // edit itself.
    Button = new QToolButton(parent ? parent : this);
    Button->setObjectName(objectName + QStringLiteral("Button"));
    Button->setText(QStringLiteral("..."));
    ConnectHandler(Button, &QToolButton::clicked, this, &FileNameEdit::Browse);
}

void FileNameEdit::Browse() {
    // Works on a copy, so the start directory and default parent filled in here never stick in
    // DialogOptions.
    FileDialogOptions options = DialogOptions;
    if (!text().isEmpty()) options.directory = text();
    if (!options.parent) options.parent = window();
    const QString chosen = ui().GetOpenFileName(options);
    if (!chosen.isEmpty()) setText(chosen);
}
