/*
 * Shows one category's name and keywords for editing. LoadCategory copies the record's Name and
 * Keywords into the edit and memo and keeps a pointer to the record. "Zapisz" writes both texts
 * back into that record as typed and closes with kModalConfirm, while "Zamknij" rejects without
 * writing.
 */
#include "windows/form_kategorie.h"

#include "data/category.h"
#include "platform/ui.h"
#include "windows/controls/labelled_edit.h"
#include "windows/handler_guard.h"
#include "windows/record_dialog_parts.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

TFormKategorie* FormKategorie = nullptr;

TFormKategorie::TFormKategorie(QWidget* parent) : ModalDialog(parent) {
    setObjectName(QStringLiteral("FormKategorie"));
    setWindowTitle(QStringLiteral("Dane kategorii"));
    SetClientSize(579, 258);

    AdvEditNazwa = NewRecordEdit(QStringLiteral("AdvEditNazwa"), QStringLiteral("Nazwa kategorii"), this);
    Label1 = NewNamedLabel(QStringLiteral("Label1"), QStringLiteral("Słowa kluczowe"), this);
    MemoSlowaKluczowe = NewRecordMemo(QStringLiteral("MemoSlowaKluczowe"), this);
    Label1->setBuddy(MemoSlowaKluczowe);
    Label2 = NewNamedLabel(QStringLiteral("Label2"),
                           QStringLiteral("UWAGA! Słowa kluczowe należy rozdzielać średnikiem."), this);

    QBoxLayout* buttons = NewSaveCloseRow(this, Button1, Button2);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(AdvEditNazwa->EditLabel());
    layout->addWidget(AdvEditNazwa);
    layout->addWidget(Label1);
    // The keywords memo is the only stretched widget, so it takes all extra height.
    layout->addWidget(MemoSlowaKluczowe, 1);
    layout->addWidget(Label2);
    layout->addLayout(buttons);

    ConnectHandler(Button1, &QPushButton::clicked, this, &TFormKategorie::Button1Click);
    ConnectHandler(Button2, &QPushButton::clicked, this, &TFormKategorie::reject);
}

void TFormKategorie::LoadCategory(_DA_Kategoria* category) {
    AdvEditNazwa->setText(category->Name);
    MemoSlowaKluczowe->setPlainText(category->Keywords);
    // The record is not owned. It must stay valid until the dialog closes, because Button1Click
    // writes into it.
    EditedCategory = category;
}

void TFormKategorie::Button1Click() {
    // With no record loaded, the dialog still closes as confirmed but stores nothing.
    if (EditedCategory) {
        EditedCategory->Name = AdvEditNazwa->text();
        EditedCategory->Keywords = MemoSlowaKluczowe->toPlainText();
    }
    done(kModalConfirm);
}
