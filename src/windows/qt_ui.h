#pragma once

#include "platform/ui.h"

// The production Ui service: real Qt message boxes, file dialogs, menus and
// modal runs.
class QtUi : public Ui {
public:
    void ShowMessage(const QString& text) override;
    int AskYesNoCancel(const QString& text, const QString& caption) override;
    QString GetOpenFileName(const FileDialogOptions& options) override;
    QStringList GetOpenFileNames(const FileDialogOptions& options) override;
    QString GetSaveFileName(const FileDialogOptions& options) override;
    QString GetExistingDirectory(const FileDialogOptions& options) override;
    int RunModal(QWidget* window) override;
    QAction* PopupMenu(QMenu* menu, const QPoint& globalPos) override;
};
