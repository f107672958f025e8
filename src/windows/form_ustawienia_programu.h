#pragma once

#include "windows/controls/modal_dialog.h"

class FileNameEdit;
class LabelledEdit;
class QCheckBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class QWidget;

// The hint on the e-mail tab (Label1): a public mail service's settings.
inline constexpr char kMailServerHint[] =
    "Przykładowe ustawienia dla poczty Gmail: serwer smtp.gmail.com, port: 465, zaznaczone pole Użyj SSL.";

// The settings dialog "Ustawienia programu": shows the settings values of
// data/program_settings.h on three tabs and, on "Zapisz", copies the edits
// back into them (the file is written when the main window closes).
// "Zamknij" copies nothing; the next showing refills every control.
class TFormUstawieniaProgramu : public ModalDialog {
    Q_OBJECT
public:
    explicit TFormUstawieniaProgramu(QWidget* parent = nullptr);

    // The tab the next showing opens on: 1 the general tab, 2 the e-mail
    // tab; any other number leaves the tab that showed last.
    void SetStartTab(int tab);

    // Fills every control from its global, then picks the start tab.
    void FormActivate() override;
    // "Zapisz": copies every control into its global, closes with 1.
    void Button1Click();

    QTabWidget* PageControl1 = nullptr;

    QWidget* TabSheetKopia = nullptr;
    QCheckBox* AdvOfficeCheckBoxSprUpdate = nullptr;
    QCheckBox* AdvOfficeCheckBoxMaxStart = nullptr;
    FileNameEdit* AdvFileNameEditPlikPDF = nullptr;

    QWidget* TabSheetOdtwarzanie = nullptr;
    LabelledEdit* AdvEditSMTPSerwer = nullptr;
    LabelledEdit* AdvEditSMTPPort = nullptr;
    LabelledEdit* AdvEditSMTPUser = nullptr;
    LabelledEdit* AdvEditSMTPPass = nullptr;
    LabelledEdit* AdvEditSMTPOd = nullptr;
    LabelledEdit* AdvEditSMTPEmail = nullptr;
    LabelledEdit* AdvEditKopiaDo = nullptr;
    QCheckBox* AdvOfficeCheckBoxSSL = nullptr;
    QCheckBox* AdvOfficeCheckBoxZapiszHaslo = nullptr;
    QLabel* Label1 = nullptr;

    QWidget* TabSheet1 = nullptr;
    LabelledEdit* AdvEditMailTytul = nullptr;
    QLabel* Label2 = nullptr;
    QPlainTextEdit* MemoBody = nullptr;

    QPushButton* Button1 = nullptr;
    QPushButton* Button2 = nullptr;

private:
    void BuildGeneralTab();
    void BuildMailTab();
    void BuildTemplateTab();

    int StartTab = 0;
};

// The one settings dialog of the run (created by the program's bootstrap).
extern TFormUstawieniaProgramu* FormUstawieniaProgramu;
