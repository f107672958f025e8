/*
 * Runs the database chooser. The constructor builds two radio choices, each with an edit and a
 * browse button, and wires every control through ConnectHandler. FormActivate clears DatabasePath,
 * sets Outcome to -1 and enables the controls of the checked choice. The browse buttons fill their
 * edit from a file dialog that opens at the edit's text. Button4Click reads the checked choice's
 * edit and, in create mode, copies the template when no file is there yet. It then sets Outcome
 * and DatabasePath and closes with kModalConfirm, while "Zamknij" only rejects.
 */
#include "windows/form_zmiana_bazy_danych.h"

#include "data/baza_dm.h"
#include "data/program_settings.h"
#include "lang/failure_reason.h"
#include "lang/lang_admin.h"
#include "platform/private_files.h"
#include "platform/ui.h"
#include "windows/handler_guard.h"

#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>

TFormZmianaBazyDanych* FormZmianaBazyDanych = nullptr;

namespace {

// Sets the object name and returns the same widget, so a control is made, named and stored in one
// expression.
template <class Widget>
Widget* named(Widget* widget, const char* name) {
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

}  // namespace

TFormZmianaBazyDanych::TFormZmianaBazyDanych(QWidget* parent) : ModalDialog(parent) {
    setObjectName(QStringLiteral("FormZmianaBazyDanych"));
    setWindowTitle(QStringLiteral("Wybór bazy danych"));
    SetClientSize(584, 311);

    AdvOfficeRadioButtonDomyslna =
        named(new QRadioButton(QStringLiteral("Utwórz nową bazę danych"), this), "AdvOfficeRadioButtonDomyslna");
    AdvOfficeRadioButtonDomyslna->setChecked(true);
    AdvEditBazaDanych = named(new QLineEdit(this), "AdvEditBazaDanych");
    SpeedButtonZmien = named(new QToolButton(this), "SpeedButtonZmien");
    SpeedButtonZmien->setText(QStringLiteral("Zmień"));
    AdvOfficeRadioButtonOtworz =
        named(new QRadioButton(QStringLiteral("Otwórz istniejącą bazę danych"), this), "AdvOfficeRadioButtonOtworz");
    AdvEditIstniejaca = named(new QLineEdit(this), "AdvEditIstniejaca");
    SpeedButtonWybierz = named(new QToolButton(this), "SpeedButtonWybierz");
    SpeedButtonWybierz->setText(QStringLiteral("Wybierz plik"));
    Button1 = named(new QPushButton(QStringLiteral("Zamknij"), this), "Button1");
    Button4 = named(new QPushButton(QStringLiteral("OK"), this), "Button4");
    Button4->setDefault(true);

    OpenDialogNowa.caption = QStringLiteral("Nowa baza danych");
    OpenDialogWybierz.caption = QStringLiteral("Wybierz bazę danych");
    // Both dialogs share filter, suffix and parent; they differ only in caption and overwrite
    // confirmation.
    for (FileDialogOptions* options : {&OpenDialogNowa, &OpenDialogWybierz}) {
        options->filter = QStringLiteral("Pliki Dokarium (*.dkf)");
        options->defaultSuffix = QStringLiteral("dkf");
        options->parent = this;
    }
    // An existing file picked for a new archive is opened, never replaced.
    OpenDialogNowa.confirmOverwrite = false;

    auto* choices = new QGridLayout;
    choices->setHorizontalSpacing(8);
    choices->setVerticalSpacing(6);
    choices->addWidget(AdvOfficeRadioButtonDomyslna, 0, 0, 1, 2);
    choices->addWidget(AdvEditBazaDanych, 1, 0);
    choices->addWidget(SpeedButtonZmien, 1, 1);
    // The empty row 2, at least 24 pixels high, sets the two choices apart.
    choices->setRowMinimumHeight(2, 24);
    choices->addWidget(AdvOfficeRadioButtonOtworz, 3, 0, 1, 2);
    choices->addWidget(AdvEditIstniejaca, 4, 0);
    choices->addWidget(SpeedButtonWybierz, 4, 1);
    // Only the edits' column takes extra width; the browse buttons keep their natural size.
    choices->setColumnStretch(0, 1);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(Button4);
    buttons->addWidget(Button1);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 24, 24, 12);
    layout->addLayout(choices);
    layout->addStretch();
    layout->addLayout(buttons);

    // Both radio buttons drive one handler, which reads which button is checked, so a click on
    // either sets both pairs of controls.
    ConnectHandler(AdvOfficeRadioButtonDomyslna, &QRadioButton::clicked, this,
                   &TFormZmianaBazyDanych::AdvOfficeRadioButtonDomyslnaClick);
    ConnectHandler(AdvOfficeRadioButtonOtworz, &QRadioButton::clicked, this,
                   &TFormZmianaBazyDanych::AdvOfficeRadioButtonDomyslnaClick);
    ConnectHandler(SpeedButtonZmien, &QToolButton::clicked, this, &TFormZmianaBazyDanych::SpeedButtonZmienClick);
    ConnectHandler(SpeedButtonWybierz, &QToolButton::clicked, this, &TFormZmianaBazyDanych::SpeedButtonWybierzClick);
    ConnectHandler(Button4, &QPushButton::clicked, this, &TFormZmianaBazyDanych::Button4Click);
    // Rejecting leaves Outcome at the -1 set by FormActivate.
    ConnectHandler(Button1, &QPushButton::clicked, this, &TFormZmianaBazyDanych::reject);
}

void TFormZmianaBazyDanych::FormActivate() {
    setWindowTitle(QStringLiteral("Dokarium - v.") + gProgramVersion);
    DatabasePath.clear();
    Outcome = -1;
    // Called directly, because the checked state kept from the last showing emits no click that
    // would set the enabled controls.
    AdvOfficeRadioButtonDomyslnaClick();
}

void TFormZmianaBazyDanych::AdvOfficeRadioButtonDomyslnaClick() {
    const bool create = AdvOfficeRadioButtonDomyslna->isChecked();
    AdvEditBazaDanych->setEnabled(create);
    SpeedButtonZmien->setEnabled(create);
    AdvEditIstniejaca->setEnabled(!create);
    SpeedButtonWybierz->setEnabled(!create);
}

void TFormZmianaBazyDanych::SpeedButtonZmienClick() {
    // A copy, so the directory taken from this edit never stays in the stored options.
    FileDialogOptions options = OpenDialogNowa;
    options.directory = AdvEditBazaDanych->text();
    const QString chosen = ui().GetSaveFileName(options);
    // A cancelled dialog returns an empty name and leaves the edit as it was.
    if (!chosen.isEmpty()) AdvEditBazaDanych->setText(chosen);
}

void TFormZmianaBazyDanych::SpeedButtonWybierzClick() {
    FileDialogOptions options = OpenDialogWybierz;
    options.directory = AdvEditIstniejaca->text();
    const QString chosen = ui().GetOpenFileName(options);
    if (!chosen.isEmpty()) AdvEditIstniejaca->setText(chosen);
}

bool TFormZmianaBazyDanych::MakeNewArchive(const QString& path) {
    // Never over an existing file: a name that is taken opens the database
    // already there.
    if (path.isEmpty() || QFileInfo(path).isFile()) return true;
    // The archive and any folder made for it are the user's alone (0600 and
    // 0700), whatever the template's mode.
    const QString folder = QFileInfo(path).absolutePath();
    // The folder is named in brackets in the message, after the translated text.
    if (!CreatePrivateFolderPath(folder)) {
        ui().ShowMessage(gLangAdmin.Text(QStringLiteral("KOM"), QStringLiteral("Nie można utworzyć folderu")) +
                         QLatin1Char('[') + folder + QStringLiteral("]!"));
        return false;
    }
    int error = 0;
    // CopyToNewFile fills error with a system error code, which CauseOfSystemError turns into the
    // reason shown beside the path.
    if (!CopyToNewFile(gTemplateDatabasePath, path, &error)) {
        ui().ShowMessage(SaveFailureMessage(CauseOfSystemError(error), path));
        return false;
    }
    return true;
}

void TFormZmianaBazyDanych::Button4Click() {
    // Stays 2 when open mode finds no file: OK was pressed, but nothing usable was chosen.
    Outcome = 2;
    if (AdvOfficeRadioButtonDomyslna->isChecked()) {
        DatabasePath = AdvEditBazaDanych->text();
        if (!MakeNewArchive(DatabasePath)) {
            // The chooser stays open with the typed path; nothing is chosen
            // until the user tries again or gives up.
            DatabasePath.clear();
            Outcome = -1;
            return;
        }
        Outcome = 1;
    } else {
        DatabasePath = AdvEditIstniejaca->text();
        // Only a path naming an existing regular file gives 1. For example, an empty edit or a
        // folder's path leaves Outcome at 2.
        if (!DatabasePath.isEmpty() && QFileInfo(DatabasePath).isFile()) Outcome = 1;
    }
    // Closes for both 1 and 2; the caller tells them apart by Outcome, while DatabasePath holds
    // the edit's text either way.
    done(kModalConfirm);
}
