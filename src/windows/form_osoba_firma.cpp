/*
 * Edits one person-or-company record with its photo. The upper part holds the name fields, a
 * company checkbox, the company name and notes beside the base class's photo column. Below it, a
 * tab widget holds the address fields and the "Dane własne" tab of five label/value pairs.
 * LabelEdits and ValueEdits gather those ten edits into arrays, so loading and saving can loop by
 * index n, matching CustomLabels[n] and CustomValues[n]. The caller calls LoadPerson before
 * running the dialog; Button1Click writes every control back into that same record.
 */
#include "windows/form_osoba_firma.h"

#include "data/person.h"
#include "platform/ui.h"
#include "windows/controls/labelled_edit.h"
#include "windows/handler_guard.h"
#include "windows/record_dialog_parts.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

TFormOsobaFirma* FormOsobaFirma = nullptr;

TFormOsobaFirma::TFormOsobaFirma(QWidget* parent) : PhotoRecordDialog(10, parent) {
    setObjectName(QStringLiteral("FormOsobaFirma"));
    setWindowTitle(QStringLiteral("Dane osoby / firmy"));
    SetClientSize(751, 435);

    AdvEditImie = NewRecordEdit(QStringLiteral("AdvEditImie"), QStringLiteral("Imię"), this);
    AdvEditNazwisko = NewRecordEdit(QStringLiteral("AdvEditNazwisko"), QStringLiteral("Nazwisko"), this);
    AdvOfficeCheckBoxFirma = new QCheckBox(QStringLiteral("Firma"), this);
    AdvOfficeCheckBoxFirma->setObjectName(QStringLiteral("AdvOfficeCheckBoxFirma"));
    AdvEditNazwaFirmy = NewRecordEdit(QStringLiteral("AdvEditNazwaFirmy"), QStringLiteral("Nazwa firmy"), this);
    Label1 = NewNamedLabel(QStringLiteral("Label1"), QStringLiteral("Notatki"), this);
    MemoNotatki = NewRecordMemo(QStringLiteral("MemoNotatki"), this);
    Label1->setBuddy(MemoNotatki);

    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    BuildAddressTab();
    BuildOwnDataTab();

    auto* fields = new QGridLayout;
    int row = 0;
    // row++ on the second use puts the two names in rows 0 and 1. The checkbox follows in row 2
    // under the edits with no caption, then the company name in row 3 and notes in row 4.
    for (LabelledEdit* edit : {AdvEditImie, AdvEditNazwisko}) {
        fields->addWidget(edit->EditLabel(), row, 0);
        fields->addWidget(edit, row++, 1);
    }
    fields->addWidget(AdvOfficeCheckBoxFirma, row++, 1);
    fields->addWidget(AdvEditNazwaFirmy->EditLabel(), row, 0);
    fields->addWidget(AdvEditNazwaFirmy, row++, 1);
    fields->addWidget(Label1, row, 0, Qt::AlignTop);
    fields->addWidget(MemoNotatki, row++, 1);

    auto* upper = new QHBoxLayout;
    upper->addLayout(fields, 1);
    upper->addWidget(PhotoColumn());

    QBoxLayout* buttons = NewSaveCloseRow(this, Button1, Button2);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(upper);
    // The tabs take the spare height, while the upper part keeps its natural height.
    layout->addWidget(PageControl1, 1);
    layout->addLayout(buttons);

    // clicked fires only on user clicks, not on setChecked. That is why LoadPerson calls the
    // handler itself to set the company name's enabled state.
    ConnectHandler(AdvOfficeCheckBoxFirma, &QCheckBox::clicked, this, &TFormOsobaFirma::AdvOfficeCheckBoxFirmaClick);
    ConnectHandler(Button1, &QPushButton::clicked, this, &TFormOsobaFirma::Button1Click);
    ConnectHandler(Button2, &QPushButton::clicked, this, &TFormOsobaFirma::reject);
}

void TFormOsobaFirma::BuildAddressTab() {
    TabSheetKopia = new QWidget(PageControl1);
    TabSheetKopia->setObjectName(QStringLiteral("TabSheetKopia"));
    PageControl1->addTab(TabSheetKopia, QStringLiteral("Dane adresowe"));
    AdvEditAdres = NewRecordEdit(QStringLiteral("AdvEditAdres"), QStringLiteral("Adres"), TabSheetKopia);
    AdvEditMail = NewRecordEdit(QStringLiteral("AdvEditMail"), QStringLiteral("E-mail"), TabSheetKopia);
    AdvEditTelefon = NewRecordEdit(QStringLiteral("AdvEditTelefon"), QStringLiteral("Telefon"), TabSheetKopia);
    AdvEditWWW = NewRecordEdit(QStringLiteral("AdvEditWWW"), QStringLiteral("Strona WWW"), TabSheetKopia);

    auto* grid = new QGridLayout(TabSheetKopia);
    int row = 0;
    for (LabelledEdit* edit : {AdvEditAdres, AdvEditMail, AdvEditTelefon, AdvEditWWW}) {
        grid->addWidget(edit->EditLabel(), row, 0);
        grid->addWidget(edit, row++, 1);
    }
    // The empty row after the four fields takes the spare height, keeping the fields at the top of
    // the tab.
    grid->setRowStretch(row, 1);
}

void TFormOsobaFirma::BuildOwnDataTab() {
    TabSheetDaneWlasne = new QWidget(PageControl1);
    TabSheetDaneWlasne->setObjectName(QStringLiteral("TabSheetDaneWlasne"));
    PageControl1->addTab(TabSheetDaneWlasne, QStringLiteral("Dane własne"));
    QWidget* tab = TabSheetDaneWlasne;

    // The helper receives the members' addresses and fills them with the edits it creates.
    // LabelEdits and ValueEdits rely on these ten pointers being set from here on.
    QGridLayout* grid = NewCustomFieldGrid(
        tab, {&AdvEditWlPole1_L, &AdvEditWlPole2_L, &AdvEditWlPole3_L, &AdvEditWlPole4_L, &AdvEditWlPole5_L},
        {&AdvEditWlPole1_V, &AdvEditWlPole2_V, &AdvEditWlPole3_V, &AdvEditWlPole4_V, &AdvEditWlPole5_V},
        QStringLiteral("Nazwy atrybutów"), QStringLiteral(" Wartości"));
    tab->setLayout(grid);
    // The stretch row below the custom fields keeps them at the top of the tab.
    grid->setRowStretch(6, 1);
}

// The array order defines which record slot each row maps to: element n is read from and written
// to CustomLabels[n].
std::array<LabelledEdit*, 5> TFormOsobaFirma::LabelEdits() const {
    return {AdvEditWlPole1_L, AdvEditWlPole2_L, AdvEditWlPole3_L, AdvEditWlPole4_L, AdvEditWlPole5_L};
}

std::array<LabelledEdit*, 5> TFormOsobaFirma::ValueEdits() const {
    return {AdvEditWlPole1_V, AdvEditWlPole2_V, AdvEditWlPole3_V, AdvEditWlPole4_V, AdvEditWlPole5_V};
}

void TFormOsobaFirma::LoadPerson(_DA_Osoba* person) {
    AdvEditImie->setText(person->FirstName);
    AdvEditNazwisko->setText(person->Surname);
    // Only the value 1 ticks the box; any other stored value shows as a person.
    AdvOfficeCheckBoxFirma->setChecked(person->Company == 1);
    AdvEditNazwaFirmy->setText(person->CompanyName);
    MemoNotatki->setPlainText(person->Notes);
    AdvEditAdres->setText(person->Address);
    AdvEditMail->setText(person->Email);
    AdvEditTelefon->setText(person->Phone);
    AdvEditWWW->setText(person->Www);
    const auto labelEdits = LabelEdits();
    const auto valueEdits = ValueEdits();
    // The loop reads five slots, so the record's CustomLabels and CustomValues must each hold at
    // least five entries.
    for (int n = 0; n < 5; ++n) {
        labelEdits[n]->setText(person->CustomLabels[n]);
        valueEdits[n]->setText(person->CustomValues[n]);
    }
    EditedPerson = person;
    LoadPhoto(person->GetPhoto());
    // This is called last, after setChecked above, so the company name field's enabled state
    // matches the loaded record.
    AdvOfficeCheckBoxFirmaClick();
}

void TFormOsobaFirma::AdvOfficeCheckBoxFirmaClick() {
    AdvEditNazwaFirmy->setEnabled(AdvOfficeCheckBoxFirma->isChecked());
}

void TFormOsobaFirma::Button1Click() {
    // With no record loaded, the dialog just closes with kModalConfirm and writes nothing.
    if (!EditedPerson) return done(kModalConfirm);
    _DA_Osoba& person = *EditedPerson;
    person.FirstName = AdvEditImie->text();
    person.Surname = AdvEditNazwisko->text();
    // For example, a record loaded with Company 1 and a company name, saved after the box is
    // unticked, ends with Company 0 and an empty CompanyName. The text still shown in the disabled
    // field is not kept.
    if (AdvOfficeCheckBoxFirma->isChecked()) {
        person.Company = 1;
        person.CompanyName = AdvEditNazwaFirmy->text();
    } else {
        person.Company = 0;
        person.CompanyName.clear();
    }
    person.Address = AdvEditAdres->text();
    person.Phone = AdvEditTelefon->text();
    person.Email = AdvEditMail->text();
    person.Www = AdvEditWWW->text();
    person.Notes = MemoNotatki->toPlainText();
    const auto labelEdits = LabelEdits();
    const auto valueEdits = ValueEdits();
    for (int n = 0; n < 5; ++n) {
        person.CustomLabels[n] = labelEdits[n]->text();
        person.CustomValues[n] = valueEdits[n]->text();
    }
    // The photo saved is whatever the base class's PhotoFile holds when the user confirms.
    person.SetPhoto(PhotoFile.FileName());
    done(kModalConfirm);
}
