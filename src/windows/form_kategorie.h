#pragma once

#include "windows/controls/modal_dialog.h"

class _DA_Kategoria;
class LabelledEdit;
class QLabel;
class QPlainTextEdit;
class QPushButton;

// "Dane kategorii": the name and keywords of one category. "Zapisz" writes
// both, unchanged, into the record handed to LoadCategory and closes with 1.
class TFormKategorie : public ModalDialog {
    Q_OBJECT
public:
    explicit TFormKategorie(QWidget* parent = nullptr);

    void LoadCategory(_DA_Kategoria* category);
    // "Zapisz".
    void Button1Click();

    _DA_Kategoria* EditedCategory = nullptr;

    LabelledEdit* AdvEditNazwa = nullptr;
    QLabel* Label1 = nullptr;
    QPlainTextEdit* MemoSlowaKluczowe = nullptr;
    QLabel* Label2 = nullptr;
    QPushButton* Button1 = nullptr;
    QPushButton* Button2 = nullptr;
};

extern TFormKategorie* FormKategorie;
