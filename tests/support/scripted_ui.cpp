/*
 * Implements the test Ui. Each request appends a Shown record, then takes the front of its queue;
 * an empty queue goes to Unexpected, and the request returns a cancel value. The file and folder
 * dialogs share NextFiles, and those that want one path take the first entry of the list.
 * InstallScriptedUi gives the object to SetUi and returns a reference to it.
 */
#include "support/scripted_ui.h"

#include <QAction>
#include <QDialog>
#include <QMenu>

#include <gtest/gtest.h>

QStringList ScriptedUi::TextsOf(const QString& kind) const {
    QStringList texts;
    for (const Shown& entry : shown)
        if (entry.kind == kind) texts << entry.text;
    return texts;
}

// The counter grows even when failOnUnexpected is off.
void ScriptedUi::Unexpected(const QString& kind, const QString& text) {
    ++unexpected;
    if (failOnUnexpected)
        ADD_FAILURE() << "The program showed a " << kind.toStdString()
                      << " the test did not script (taken as cancelled): " << text.toStdString();
}

QStringList ScriptedUi::Messages() const {
    return TextsOf(QStringLiteral("message"));
}

QStringList ScriptedUi::Questions() const {
    return TextsOf(QStringLiteral("question"));
}

void ScriptedUi::ShowMessage(const QString& text) {
    shown.push_back({QStringLiteral("message"), text, {}});
    if (onMessage) onMessage(text);
}

int ScriptedUi::AskYesNoCancel(const QString& text, const QString& caption) {
    shown.push_back({QStringLiteral("question"), text, caption});
    if (answers.empty()) {
        Unexpected(QStringLiteral("question"), text);
        // 0 is the cancel answer.
        return 0;
    }
    const int answer = answers.front();
    answers.pop_front();
    return answer;
}

QStringList ScriptedUi::NextFiles(const QString& kind, const FileDialogOptions& options) {
    // For file dialogs the caption field holds the start folder.
    shown.push_back({kind, options.caption, options.directory});
    fileDialogs.push_back(options);
    if (files.empty()) {
        Unexpected(kind + QStringLiteral(" dialog"), options.caption);
        return {};
    }
    QStringList answer = files.front();
    files.pop_front();
    return answer;
}

QString ScriptedUi::GetOpenFileName(const FileDialogOptions& options) {
    const QStringList answer = NextFiles(QStringLiteral("open"), options);
    return answer.isEmpty() ? QString() : answer.first();
}

QStringList ScriptedUi::GetOpenFileNames(const FileDialogOptions& options) {
    return NextFiles(QStringLiteral("open-many"), options);
}

QString ScriptedUi::GetSaveFileName(const FileDialogOptions& options) {
    const QStringList answer = NextFiles(QStringLiteral("save"), options);
    return answer.isEmpty() ? QString() : answer.first();
}

QString ScriptedUi::GetExistingDirectory(const FileDialogOptions& options) {
    const QStringList answer = NextFiles(QStringLiteral("folder"), options);
    return answer.isEmpty() ? QString() : answer.first();
}

int ScriptedUi::RunModal(QWidget* window) {
    shown.push_back({QStringLiteral("modal"), window->objectName(), {}});
    auto* dialog = qobject_cast<QDialog*>(window);
    if (!dialog) {
        // A window that is not a QDialog takes no handler from the queue and returns 0.
        Unexpected(QStringLiteral("window that is no dialog"), window->objectName());
        return 0;
    }

    std::function<void(QWidget*)> handler;
    if (modals.empty()) {
        Unexpected(QStringLiteral("modal window"), window->objectName());
    } else {
        handler = std::move(modals.front());
        modals.pop_front();
    }

    // Reset to 0 so that a dialog closed without done() reports cancel instead of an earlier run's
    // result.
    dialog->setResult(0);
    dialog->show();
    if (handler) handler(dialog);
    if (dialog->isVisible()) dialog->close();
    const int result = dialog->result();
    // Hidden again so that a later run can show it afresh.
    dialog->hide();
    return result;
}

QAction* ScriptedUi::PopupMenu(QMenu* menu, const QPoint& globalPos) {
    Q_UNUSED(globalPos);
    shown.push_back({QStringLiteral("menu"), {}, {}});
    if (menus.empty()) {
        Unexpected(QStringLiteral("menu"), menu->title());
        return nullptr;
    }
    auto handler = std::move(menus.front());
    menus.pop_front();
    // Like a real menu, the chosen action is triggered before the call returns.
    QAction* chosen = handler(menu);
    if (chosen) chosen->trigger();
    return chosen;
}

ScriptedUi& InstallScriptedUi() {
    auto service = std::make_unique<ScriptedUi>();
    ScriptedUi& ref = *service;
    SetUi(std::move(service));
    return ref;
}
