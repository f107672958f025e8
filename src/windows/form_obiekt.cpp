/*
 * Edits one object record together with its photo. The constructor lays out labelled fields on the
 * left (name, an editable type combo, address, identification number, notes), the base class's
 * photo column on the right, and a save/close row below. The caller first calls LoadObject, which
 * fills the controls and keeps the record's pointer. Button1Click then writes the controls back
 * into that same record, so the caller's object changes in place. The type list is refilled from
 * gModel->Objects each time it drops down, and "Zamknij" rejects without writing anything.
 */
#include "windows/form_obiekt.h"

#include "data/archive_model.h"
#include "data/archive_object.h"
#include "platform/ui.h"
#include "windows/controls/drop_down_combo_box.h"
#include "windows/controls/labelled_edit.h"
#include "windows/handler_guard.h"
#include "windows/record_dialog_parts.h"
#include "windows/record_look.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

TFormObiekt* FormObiekt = nullptr;

TFormObiekt::TFormObiekt(QWidget* parent) : PhotoRecordDialog(0, parent) {
    setObjectName(QStringLiteral("FormObiekt"));
    setWindowTitle(QStringLiteral("Dane obiektu"));
    SetClientSize(774, 288);

    AdvEditNazwa = NewRecordEdit(QStringLiteral("AdvEditNazwa"), QStringLiteral("Nazwa"), this);
    AdvComboBoxTyp = new DropDownComboBox(QStringLiteral("AdvComboBoxTyp"), this);
    // The type can be typed freely, but NoInsert keeps Enter from adding it to the list. The list
    // therefore only ever holds the types collected from the model.
    AdvComboBoxTyp->setEditable(true);
    AdvComboBoxTyp->setInsertPolicy(QComboBox::NoInsert);
    // The items are collected on each drop-down rather than once here, so types saved in other
    // records since the dialog was built are offered too.
    AdvComboBoxTyp->OnDropDown = [this] { AdvComboBoxTypDropDown(); };
    ApplyRecordLook(AdvComboBoxTyp);
    AdvComboBoxTypLabel = NewNamedLabel(QStringLiteral("AdvComboBoxTypLabel"), QStringLiteral("Typ obiektu"), this);
    AdvComboBoxTypLabel->setBuddy(AdvComboBoxTyp);
    AdvEditAdres = NewRecordEdit(QStringLiteral("AdvEditAdres"), QStringLiteral("Adres"), this);
    AdvEditNumer = NewRecordEdit(QStringLiteral("AdvEditNumer"), QStringLiteral("Numer identyfikacyjny"), this);
    Label1 = NewNamedLabel(QStringLiteral("Label1"), QStringLiteral("Notatki"), this);
    MemoNotatki = NewRecordMemo(QStringLiteral("MemoNotatki"), this);
    Label1->setBuddy(MemoNotatki);

    auto* fields = new QGridLayout;
    fields->addWidget(AdvEditNazwa->EditLabel(), 0, 0);
    fields->addWidget(AdvEditNazwa, 0, 1);
    fields->addWidget(AdvComboBoxTypLabel, 1, 0);
    fields->addWidget(AdvComboBoxTyp, 1, 1);
    fields->addWidget(AdvEditAdres->EditLabel(), 2, 0);
    fields->addWidget(AdvEditAdres, 2, 1);
    fields->addWidget(AdvEditNumer->EditLabel(), 3, 0);
    fields->addWidget(AdvEditNumer, 3, 1);
    // AlignTop keeps the notes caption level with the memo's first line instead of centred beside
    // the tall memo.
    fields->addWidget(Label1, 4, 0, Qt::AlignTop);
    fields->addWidget(MemoNotatki, 4, 1);

    auto* upper = new QHBoxLayout;
    upper->addLayout(fields, 1);
    upper->addWidget(PhotoColumn());

    QBoxLayout* buttons = NewSaveCloseRow(this, Button1, Button2);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(upper, 1);
    layout->addLayout(buttons);

    ConnectHandler(Button1, &QPushButton::clicked, this, &TFormObiekt::Button1Click);
    ConnectHandler(Button2, &QPushButton::clicked, this, &TFormObiekt::reject);
}

void TFormObiekt::LoadObject(_DA_Obiekt* object) {
    AdvEditNazwa->setText(object->Name);
    // setEditText is used instead of selecting an item because the list may be empty until the
    // first drop-down, and the type need not be in it.
    AdvComboBoxTyp->setEditText(object->Type);
    AdvEditAdres->setText(object->Address);
    MemoNotatki->setPlainText(object->Notes);
    AdvEditNumer->setText(object->IdentNumber);
    // This pointer is the only link to the record; Button1Click writes into whatever it points to.
    EditedObject = object;
    LoadPhoto(object->GetPhoto());
}

void TFormObiekt::AdvComboBoxTypDropDown() {
    // Replacing the items must not replace what the user typed.
    const QString typed = AdvComboBoxTyp->currentText();
    QStringList types;
    // Without gModel the list ends up empty, but the typed text is still restored below.
    if (gModel) gModel->Objects.CollectTypes(types);
    // clear() on an editable combo also empties its edit text, which is why the text was saved
    // first and is put back after.
    AdvComboBoxTyp->clear();
    AdvComboBoxTyp->addItems(types);
    AdvComboBoxTyp->setEditText(typed);
}

void TFormObiekt::Button1Click() {
    // With no record loaded, nothing is written, yet the dialog still closes with kModalConfirm.
    if (EditedObject) {
        _DA_Obiekt& object = *EditedObject;
        object.Name = AdvEditNazwa->text();
        // currentText is the edit text, so a type the user typed that is not in the list is saved
        // as well.
        object.Type = AdvComboBoxTyp->currentText();
        object.Address = AdvEditAdres->text();
        object.IdentNumber = AdvEditNumer->text();
        object.Notes = MemoNotatki->toPlainText();
        object.SetPhoto(PhotoFile.FileName());
    }
    done(kModalConfirm);
}
