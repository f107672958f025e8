/*
 * Collects a list of new category names, one per line, and one set of keywords for them. Prepare
 * empties both memos before each use. "Zapisz" only closes with kModalConfirm, and the typed texts
 * stay in the two memos, since the dialog itself stores nothing.
 */
#include "windows/form_kategorie_mulit.h"

#include "platform/ui.h"
#include "windows/handler_guard.h"
#include "windows/record_dialog_parts.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

TFormKategorieMulit* FormKategorieMulit = nullptr;

TFormKategorieMulit::TFormKategorieMulit(QWidget* parent) : ModalDialog(parent) {
    setObjectName(QStringLiteral("FormKategorieMulit"));
    setWindowTitle(QStringLiteral("Nowe kategorie"));
    SetClientSize(579, 440);

    Label2 = NewNamedLabel(QStringLiteral("Label2"),
                           QStringLiteral("Lista nowych kategorii (każda kategoria od nowej linii)"), this);
    MemoLista = NewRecordMemo(QStringLiteral("MemoLista"), this);
    Label2->setBuddy(MemoLista);
    Label1 = NewNamedLabel(QStringLiteral("Label1"), QStringLiteral("Słowa kluczowe"), this);
    MemoSlowaKluczowe = NewRecordMemo(QStringLiteral("MemoSlowaKluczowe"), this);
    Label1->setBuddy(MemoSlowaKluczowe);
    Label4 = NewNamedLabel(QStringLiteral("Label4"),
                           QStringLiteral("UWAGA! Słowa kluczowe należy rozdzielać średnikiem."), this);

    QBoxLayout* buttons = NewSaveCloseRow(this, Button1, Button2);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Label2);
    // With stretch 3 against the keywords memo's 1, the name list gets three quarters of any extra
    // height.
    layout->addWidget(MemoLista, 3);
    layout->addWidget(Label1);
    layout->addWidget(MemoSlowaKluczowe, 1);
    layout->addWidget(Label4);
    layout->addLayout(buttons);

    ConnectHandler(Button1, &QPushButton::clicked, this, &TFormKategorieMulit::Button1Click);
    ConnectHandler(Button2, &QPushButton::clicked, this, &TFormKategorieMulit::reject);
}

void TFormKategorieMulit::Prepare() {
    // Without clearing, the previous run's names and keywords would still be shown.
    MemoLista->clear();
    MemoSlowaKluczowe->clear();
}

void TFormKategorieMulit::Button1Click() {
    // Nothing is checked or written here; an empty list also closes as confirmed.
    done(kModalConfirm);
}
