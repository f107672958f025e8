#pragma once

#include "platform/ui.h"
#include "windows/controls/modal_dialog.h"

#include <QString>

class QLineEdit;
class QPushButton;
class QRadioButton;
class QToolButton;

// The database chooser "Wybór bazy danych": create a new archive from the
// template database, or open an existing one. The main window presets
// AdvEditBazaDanych, runs the dialog and reads Outcome and DatabasePath.
// The radio buttons and AdvEditIstniejaca keep what they showed last time.
class TFormZmianaBazyDanych : public ModalDialog {
    Q_OBJECT
public:
    explicit TFormZmianaBazyDanych(QWidget* parent = nullptr);

    // Caption with the version; DatabasePath "" and Outcome -1; enables the
    // controls of the selected choice.
    void FormActivate() override;
    // Both radio buttons: each edit and its button are enabled exactly while
    // their choice is selected.
    void AdvOfficeRadioButtonDomyslnaClick();
    // "Zmień": a save dialog for the new database's file name.
    void SpeedButtonZmienClick();
    // "Wybierz plik": an open dialog for an existing database.
    void SpeedButtonWybierzClick();
    // "OK": in create mode copies the template to the named file (never over
    // an existing file: that one is opened instead), making its folder when
    // missing; in open mode checks that the file exists. Sets Outcome and
    // DatabasePath, then closes. A new archive that cannot be made is
    // reported and the dialog stays open with the typed path.
    void Button4Click();

    // The file chosen by the last "OK"; "" at each activation.
    QString DatabasePath;
    // -1 the user gave up ("Zamknij" or the close box), 2 "OK" was pressed,
    // 1 "OK" found or made the file.
    int Outcome = -1;

    QRadioButton* AdvOfficeRadioButtonDomyslna = nullptr;
    QLineEdit* AdvEditBazaDanych = nullptr;
    QToolButton* SpeedButtonZmien = nullptr;
    QRadioButton* AdvOfficeRadioButtonOtworz = nullptr;
    QLineEdit* AdvEditIstniejaca = nullptr;
    QToolButton* SpeedButtonWybierz = nullptr;
    QPushButton* Button1 = nullptr;
    QPushButton* Button4 = nullptr;

    // Makes the new archive at path unless a file is there already; false,
    // with the reason shown, when it cannot be made.
    bool MakeNewArchive(const QString& path);

    // The two file dialogs' settings.
    FileDialogOptions OpenDialogNowa;
    FileDialogOptions OpenDialogWybierz;
};

// The one database chooser of the run (created by the program's bootstrap).
extern TFormZmianaBazyDanych* FormZmianaBazyDanych;
