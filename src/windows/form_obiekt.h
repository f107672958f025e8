#pragma once

#include "windows/photo_record_dialog.h"

class _DA_Obiekt;
class LabelledEdit;
class DropDownComboBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;

// "Dane obiektu": one object of the dictionary, with its photo. The caller
// hands the record over with LoadObject and runs the dialog; "Zapisz" writes
// every control into that record and closes with 1, "Zamknij" writes nothing.
class TFormObiekt : public PhotoRecordDialog {
    Q_OBJECT
public:
    explicit TFormObiekt(QWidget* parent = nullptr);

    void LoadObject(_DA_Obiekt* object);

    // Each time the type list drops down it offers the types now in use.
    void AdvComboBoxTypDropDown();
    // "Zapisz".
    void Button1Click();

    _DA_Obiekt* EditedObject = nullptr;

    LabelledEdit* AdvEditNazwa = nullptr;
    DropDownComboBox* AdvComboBoxTyp = nullptr;
    QLabel* AdvComboBoxTypLabel = nullptr;
    LabelledEdit* AdvEditAdres = nullptr;
    LabelledEdit* AdvEditNumer = nullptr;
    QLabel* Label1 = nullptr;
    QPlainTextEdit* MemoNotatki = nullptr;
    QPushButton* Button1 = nullptr;
    QPushButton* Button2 = nullptr;
};

extern TFormObiekt* FormObiekt;
