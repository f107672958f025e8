#pragma once

#include "platform/ui.h"

#include <QWidget>

#include <deque>
#include <functional>
#include <vector>

// A Ui service for tests: records everything the program shows and answers
// from queues that the test fills beforehand. A request with no scripted
// answer is answered "cancel" (0, empty path, closed window, no menu
// action), counted as unexpected and fails the running test, naming what
// was asked: nothing waits for an answer, and nothing the test did not
// foresee passes unseen.
//
// A modal run does what a real one does around the test's handler: the
// window (a QDialog) is shown, offscreen, so its activation handler runs;
// the handler acts on it as a user would (sets controls, clicks buttons);
// a window still open afterwards is closed as by its close box; the result
// is what the window's own code passed to QDialog::done(); the window is
// hidden again. Nested runs (a dialog opened by a handler) take the next
// handler in the queue.
class ScriptedUi : public Ui {
public:
    struct Shown {
        QString kind;     // "message", "question", "open", "open-many", "save", "folder", "modal", "menu"
        QString text;     // message or question text, dialog caption, window objectName
        QString caption;  // question caption, or the dialog's start folder
    };

    // Answers, used first in first out.
    std::deque<int> answers;                            // Yes/No/Cancel: 1, 2, 0
    std::deque<QStringList> files;                      // file and folder dialogs
    std::deque<std::function<void(QWidget*)>> modals;   // act on the shown window
    std::deque<std::function<QAction*(QMenu*)>> menus;  // pick an action (or null)

    // Queues a handler for the next modal run, typed to the window's class
    // (a run of another class counts as unexpected and closes the window).
    template <class Window>
    void OnModal(std::function<void(Window&)> handler) {
        modals.push_back([this, handler = std::move(handler)](QWidget* window) {
            if (auto* typed = qobject_cast<Window*>(window))
                handler(*typed);
            else
                Unexpected(QStringLiteral("modal window"),
                           window->objectName() + QStringLiteral(" in place of the scripted one"));
        });
    }

    // Runs while each plain message is shown, with its text (to see what
    // has happened by then).
    std::function<void(const QString&)> onMessage;

    std::vector<Shown> shown;
    // The options of every file and folder dialog shown, in order.
    std::vector<FileDialogOptions> fileDialogs;
    int unexpected = 0;
    // Off only where unscripted requests are what is tested: they are then
    // counted without failing the test.
    bool failOnUnexpected = true;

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

    // Counts a request the test did not script and fails the test (unless
    // failOnUnexpected is off).
    void Unexpected(const QString& kind, const QString& text);

private:
    QStringList NextFiles(const QString& kind, const FileDialogOptions& options);
    QStringList TextsOf(const QString& kind) const;
};

// Installs a fresh ScriptedUi as the program's Ui service and returns it.
ScriptedUi& InstallScriptedUi();
