/*
 * Implements the Ui service with Qt's modal message boxes, file dialogs and menus; each call
 * blocks until the user answers and hands the answer back as a plain value.
 */
#include "windows/qt_ui.h"

#include <QApplication>
#include <QDialog>
#include <QFileDialog>
#include <QMenu>
#include <QMessageBox>

namespace {

// A null parent falls back to the active window, so the dialog stays modal over it and is placed
// above it.
QWidget* parentFor(QWidget* requested) {
    return requested ? requested : QApplication::activeWindow();
}

}  // namespace

void QtUi::ShowMessage(const QString& text) {
    QMessageBox box(QMessageBox::NoIcon, QStringLiteral("Dokarium"), text, QMessageBox::Ok,
                    QApplication::activeWindow());
    box.exec();
}

int QtUi::AskYesNoCancel(const QString& text, const QString& caption) {
    QMessageBox box(QMessageBox::NoIcon, caption, text, QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel,
                    QApplication::activeWindow());
    // Yes gives 1 and No 2; Cancel, Esc and closing the box all give 0, because the escape button
    // is Cancel.
    box.setEscapeButton(QMessageBox::Cancel);
    switch (box.exec()) {
        case QMessageBox::Yes:
            return 1;
        case QMessageBox::No:
            return 2;
        default:
            return 0;
    }
}

QString QtUi::GetOpenFileName(const FileDialogOptions& options) {
    return QFileDialog::getOpenFileName(parentFor(options.parent), options.caption, options.directory, options.filter);
}

QStringList QtUi::GetOpenFileNames(const FileDialogOptions& options) {
    return QFileDialog::getOpenFileNames(parentFor(options.parent), options.caption, options.directory, options.filter);
}

QString QtUi::GetSaveFileName(const FileDialogOptions& options) {
    // A dialog object rather than the static helper, so that the default suffix can be set: with
    // suffix "pdf" a typed name "opis" comes back as "opis.pdf".
    QFileDialog dialog(parentFor(options.parent), options.caption, options.directory, options.filter);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    if (!options.defaultSuffix.isEmpty()) dialog.setDefaultSuffix(options.defaultSuffix);
    dialog.setOption(QFileDialog::DontConfirmOverwrite, !options.confirmOverwrite);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
    return dialog.selectedFiles().first();
}

QString QtUi::GetExistingDirectory(const FileDialogOptions& options) {
    return QFileDialog::getExistingDirectory(parentFor(options.parent), options.caption, options.directory);
}

int QtUi::RunModal(QWidget* window) {
    // Only a QDialog is run; any other widget returns 0 without being shown.
    if (auto* dialog = qobject_cast<QDialog*>(window)) return dialog->exec();
    return 0;
}

QAction* QtUi::PopupMenu(QMenu* menu, const QPoint& globalPos) {
    return menu->exec(globalPos);
}
