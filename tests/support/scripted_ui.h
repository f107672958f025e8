#pragma once

#include "platform/ui.h"

#include <deque>
#include <functional>
#include <vector>

// A Ui service for tests: records everything the program shows and answers
// from queues that the test fills beforehand. A request with no scripted
// answer is recorded as unexpected and answered "cancel" (0, empty path,
// result 2, no menu action).
class ScriptedUi : public Ui {
public:
    struct Shown {
        QString kind;     // "message", "question", "open", "open-many", "save", "folder", "modal", "menu"
        QString text;     // message or question text, dialog caption, window objectName
        QString caption;  // question caption, or the dialog's start folder
    };

    // Answers, used first in first out.
    std::deque<int> answers;                                // Yes/No/Cancel: 1, 2, 0
    std::deque<QStringList> files;                          // file and folder dialogs
    std::deque<std::function<int(QWidget*)>> modals;        // act on the window, return its result
    std::deque<std::function<QAction*(QMenu*)>> menus;      // pick an action (or null)

    std::vector<Shown> shown;
    int unexpected = 0;

    // Texts of the plain messages shown, in order.
    QStringList Messages() const;
    // Texts of the questions asked, in order.
    QStringList Questions() const;

    void ShowMessage(const QString& text) override;
    int AskYesNoCancel(const QString& text, const QString& caption) override;
    QString GetOpenFileName(const FileDialogOptions& options) override;
    QStringList GetOpenFileNames(const FileDialogOptions& options) override;
    QString GetSaveFileName(const FileDialogOptions& options) override;
    QString GetExistingDirectory(const FileDialogOptions& options) override;
    int RunModal(QWidget* window) override;
    QAction* PopupMenu(QMenu* menu, const QPoint& globalPos) override;

private:
    QStringList NextFiles(const QString& kind, const FileDialogOptions& options);
    QStringList TextsOf(const QString& kind) const;
};

// Installs a fresh ScriptedUi as the program's Ui service and returns it.
ScriptedUi& InstallScriptedUi();
