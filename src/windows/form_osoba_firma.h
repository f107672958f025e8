#pragma once

#include "windows/photo_record_dialog.h"

#include <array>

class _DA_Osoba;
class LabelledEdit;
class QCheckBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class QWidget;

// "Dane osoby / firmy": one person or company of the dictionary, with its
// photo. The caller hands the record over with LoadPerson and runs the
// dialog; "Zapisz" writes every control into that record and closes with 1,
// "Zamknij" writes nothing. Nothing is validated or stored here.
class TFormOsobaFirma : public PhotoRecordDialog {
    Q_OBJECT
public:
    explicit TFormOsobaFirma(QWidget* parent = nullptr);

    // Shows the record and remembers it; the tab shown last stays.
    void LoadPerson(_DA_Osoba* person);

    // The company name can be edited only for a company; its text stays.
    void AdvOfficeCheckBoxFirmaClick();
    // "Zapisz".
    void Button1Click();

    _DA_Osoba* EditedPerson = nullptr;

    LabelledEdit* AdvEditImie = nullptr;
    LabelledEdit* AdvEditNazwisko = nullptr;
    QCheckBox* AdvOfficeCheckBoxFirma = nullptr;
    LabelledEdit* AdvEditNazwaFirmy = nullptr;
    QLabel* Label1 = nullptr;
    QPlainTextEdit* MemoNotatki = nullptr;

    QTabWidget* PageControl1 = nullptr;
    QWidget* TabSheetKopia = nullptr;
    LabelledEdit* AdvEditAdres = nullptr;
    LabelledEdit* AdvEditMail = nullptr;
    LabelledEdit* AdvEditTelefon = nullptr;
    LabelledEdit* AdvEditWWW = nullptr;
    QWidget* TabSheetDaneWlasne = nullptr;
    LabelledEdit* AdvEditWlPole1_L = nullptr;
    LabelledEdit* AdvEditWlPole2_L = nullptr;
    LabelledEdit* AdvEditWlPole3_L = nullptr;
    LabelledEdit* AdvEditWlPole4_L = nullptr;
    LabelledEdit* AdvEditWlPole5_L = nullptr;
    LabelledEdit* AdvEditWlPole1_V = nullptr;
    LabelledEdit* AdvEditWlPole2_V = nullptr;
    LabelledEdit* AdvEditWlPole3_V = nullptr;
    LabelledEdit* AdvEditWlPole4_V = nullptr;
    LabelledEdit* AdvEditWlPole5_V = nullptr;

    // The five rows of "Dane własne": label edits and value edits, row n at n - 1.
    std::array<LabelledEdit*, 5> LabelEdits() const;
    std::array<LabelledEdit*, 5> ValueEdits() const;

    QPushButton* Button1 = nullptr;
    QPushButton* Button2 = nullptr;

private:
    void BuildAddressTab();
    void BuildOwnDataTab();
};

extern TFormOsobaFirma* FormOsobaFirma;
