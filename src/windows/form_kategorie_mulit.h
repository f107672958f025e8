#pragma once

#include "windows/controls/modal_dialog.h"

class QLabel;
class QPlainTextEdit;
class QPushButton;

// "Nowe kategorie": names of several new categories, one per line, and one
// set of keywords for all of them. The dialog only collects the texts; the
// caller reads MemoLista and MemoSlowaKluczowe after a result of 1.
class TFormKategorieMulit : public ModalDialog {
    Q_OBJECT
public:
    explicit TFormKategorieMulit(QWidget* parent = nullptr);

    // Empties both memos.
    void Prepare();
    // "Zapisz": closes with 1.
    void Button1Click();

    QLabel* Label2 = nullptr;
    QPlainTextEdit* MemoLista = nullptr;
    QLabel* Label1 = nullptr;
    QPlainTextEdit* MemoSlowaKluczowe = nullptr;
    QLabel* Label4 = nullptr;
    QPushButton* Button1 = nullptr;
    QPushButton* Button2 = nullptr;
};

extern TFormKategorieMulit* FormKategorieMulit;
