// The document editor's record protocol: opening a document, filling the
// controls, the modified state, saving and the close question.

#include "windows/dokarium_item_form.h"

#include "data/archive_model.h"
#include "data/baza_dm.h"
#include "data/document.h"
#include "lang/lang_admin.h"
#include "platform/dates.h"
#include "platform/ui.h"
#include "windows/controls/html_image_label.h"
#include "windows/controls/labelled_combo_box.h"
#include "windows/controls/labelled_edit.h"
#include "windows/controls/length_limited_memo.h"
#include "windows/handler_guard.h"

#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>

namespace {

// Looks up the text of section KOM keyed by the given UTF-8 text.
QString kom(const char* text) {
    return gLangAdmin.Text(QStringLiteral("KOM"), QString::fromUtf8(text));
}

// Validity dates up to this day count (9 January 1900) show as an empty edit.
constexpr double kLastEmptyValidityDay = 10;

}  // namespace

// Copies the record's lists into working copies that edits change until SaveDocument; the controls
// themselves are filled later, when FormActivate sees ReloadPending.
void TDokariumItemForm::OpenDocument(_DA_Item* document) {
    Document = document;
    ReloadPending = true;
    FilesOfFailedSave.Clear();
    Photos = document->Photos;
    // Selection marks left from an earlier showing are dropped.
    Photos.ClearSelection();
    Files = document->Files;
    MainPhoto = document->GetPhoto();
    Category1 = document->Category1;
    Category2 = document->Category2;
    Persons = document->PersonIds;
    Objects = document->ObjectIds;
    SetModified(false);
    UpdateTabCaptions();
}

// Fills the controls once per OpenDocument, so activating the window again keeps the user's edits.
void TDokariumItemForm::FormActivate() {
    if (!ReloadPending) return;
    FillControls();
    ReloadPending = false;
    // Filling the controls ran their change handlers.
    SetModified(false);
    // Each document opens on the first tab (the dialog then puts the focus in
    // "Nazwa", its first field), or on the photos tab when the caller asks.
    PageControl1->setCurrentWidget(OpenOnPhotosTab == 1 ? TabSheetSkanyZdjecia : TabSheetOgolne);
}

void TDokariumItemForm::FillControls() {
    const _DA_Item& document = *Document;
    // A document with an empty id gets the new-document title.
    setWindowTitle(document.GetId().isEmpty() ? kom("Nowy dokument") : kom("Edycja dokumentu"));

    AdvEditNazwa->setPlainText(document.Name);
    AdvEditDokNumer->setText(document.DocNumber);
    AdvEditDokData->setText(document.DocDate);
    AdvComboBoxDokMiejsce->setEditText(document.DocPlace);
    AdvComboBoxDokAutor->setEditText(document.DocIssuer);
    AdvComboBoxTyp->setCurrentIndex(document.ValidityType);
    // With the threshold 10, a stored 0, which SaveDocument writes for every type but 2, shows as
    // an empty edit.
    AdvEditDataWaznosci->setText(
        document.ValidityDate > kLastEmptyValidityDay ? ShortDateTextFromDays(document.ValidityDate) : QString());
    MemoTagi->setPlainText(document.Tags);
    MemoWlUwagi->setPlainText(document.Remarks);
    for (int number = 1; number <= 5; ++number) CustomLabelEdit(number)->setText(document.CustomLabels[number - 1]);
    for (int number = 1; number <= 5; ++number) CustomValueEdit(number)->setText(document.CustomValues[number - 1]);
    // A priority that is not one of "0", "1", "2" shows as normal, so that
    // saving never writes a priority the list cannot show.
    bool isNumber = false;
    const int priority = document.Priority.toInt(&isNumber);
    // For example "2" selects index 2, while "7" or "x" selects index 1.
    AdvComboBoxPriorytet->setCurrentIndex(isNumber && priority >= 0 && priority <= 2 ? priority : 1);
    Favourite = document.Favourite;
    ShowFavourite(Favourite != 0);

    CurrentPhoto = PhotoAnchor = -1;  // another document's photos
    RefreshPhotoStrip();
    FillFileRows(-1);
    FillPersonsList();
    FillObjectsList();
    FillCategoryEdits();

    // Shows or hides the validity date edit for the current type; it also sets Modified, which
    // FormActivate then clears.
    AdvComboBoxTypChange();
}

// Tab captions carry the counts, for example Pliki (3) for three files.
void TDokariumItemForm::UpdateTabCaptions() {
    const QString section = QStringLiteral("DokariumItemForm");
    PageControl1->setTabText(PageControl1->indexOf(TabSheetSkany), gLangAdmin.Text(section, QStringLiteral("Pliki")) +
                                                                       QStringLiteral(" (%1)").arg(Files.Count()));
    PageControl1->setTabText(
        PageControl1->indexOf(TabSheetSkanyZdjecia),
        gLangAdmin.Text(section, QStringLiteral("Skany i zdjęcia")) + QStringLiteral(" (%1)").arg(Photos.Count()));
}

// Both save buttons are enabled only while there are unsaved changes.
void TDokariumItemForm::SetModified(bool flag) {
    Modified = flag;
    ButtonZapisz->setEnabled(flag);
    ButtonZapiszZamknij->setEnabled(flag);
}

void TDokariumItemForm::AdvEditDokNumerChange() {
    SetModified(true);
}

// Checks in order: a name, then for type 2 a non-empty and then a valid validity date; each
// failure shows a message, focuses the field and stores nothing.
bool TDokariumItemForm::SaveDocument() {
    if (AdvEditNazwa->toPlainText().isEmpty()) {
        ui().ShowMessage(kom("Wypełnij pole [Nazwa]"));
        AdvEditNazwa->setFocus();
        return false;
    }
    const bool untilDate = AdvComboBoxTyp->currentIndex() == 2;
    if (untilDate && AdvEditDataWaznosci->text().trimmed().isEmpty()) {
        ui().ShowMessage(kom("Wprowadź datę ważności!"));
        PageControl1->setCurrentWidget(TabSheetOgolne);
        AdvEditDataWaznosci->setFocus();
        return false;
    }
    // Parsed for every type, but its validity matters only for type 2.
    const QDate validUntil = ParseShortDate(AdvEditDataWaznosci->text());
    if (untilDate && !validUntil.isValid()) {
        ui().ShowMessage(kom("Wprowadzono błędną datę ważności dokumentu!"));
        PageControl1->setCurrentWidget(TabSheetOgolne);
        AdvEditDataWaznosci->setFocus();
        return false;
    }

    // The record as it is to be stored; the listed record changes only once
    // the database took it.
    _DA_Item document = *Document;
    document.SetPhoto(MainPhoto);
    document.Name = AdvEditNazwa->toPlainText();
    document.Favourite = Favourite;
    // The priority is stored as the list index text, "0" to "2".
    document.Priority = QString::number(AdvComboBoxPriorytet->currentIndex());
    document.Photos = Photos;
    document.Files = Files;
    document.Category1 = Category1;
    document.Category2 = Category2;
    document.PersonIds = Persons;
    document.ObjectIds = Objects;
    document.DocNumber = AdvEditDokNumer->text();
    document.DocDate = AdvEditDokData->text();
    document.DocPlace = AdvComboBoxDokMiejsce->currentText();
    document.DocIssuer = AdvComboBoxDokAutor->currentText();
    document.ValidityType = AdvComboBoxTyp->currentIndex();
    document.ValidityDate = untilDate ? DateToDays(validUntil) : 0;
    document.Tags = MemoTagi->toPlainText();
    document.Remarks = MemoWlUwagi->toPlainText();
    for (int number = 1; number <= 5; ++number) document.CustomLabels[number - 1] = CustomLabelEdit(number)->text();
    for (int number = 1; number <= 5; ++number) document.CustomValues[number - 1] = CustomValueEdit(number)->text();

    FailureCause cause;
    if (!StoreDocument(document, cause)) {
        // The window stays open with the user's input as it is.
        FilesOfFailedSave = document.Photos;
        FilesOfFailedSave.Items.insert(FilesOfFailedSave.Items.end(), document.Files.Items.begin(),
                                       document.Files.Items.end());
        ui().ShowMessage(SaveFailureMessage(cause));
        return false;
    }
    *Document = std::move(document);
    FilesOfFailedSave.Clear();
    Saved = true;
    SetModified(false);
    return true;
}

void TDokariumItemForm::ButtonZapiszClick() {
    SaveDocument();
}

void TDokariumItemForm::ButtonZapiszZamknijClick() {
    // Closes only after a successful save; done then passes FormClose at once, as Modified is
    // false.
    if (SaveDocument()) done(kModalConfirm);
}

// Closing still asks about unsaved changes, in done.
void TDokariumItemForm::ButtonZamknijClick() {
    done(kModalClose);
}

// Answer 1 saves and closes only if the save succeeds, 2 closes without saving, any other answer
// keeps the window open.
bool TDokariumItemForm::FormClose() {
    if (!Modified) return true;
    switch (BazaDM->AskYesNoCancel(kom("Czy chcesz zapisać wprowadzone zmiany?"))) {
        case 1:
            return SaveDocument();
        case 2:
            return true;
        default:
            return false;
    }
}

// Every close through done, including both buttons, asks FormClose first; a refused close leaves
// the dialog open.
void TDokariumItemForm::done(int result) {
    bool close = false;
    RunHandler([&] { close = FormClose(); });
    if (!close) return;
    ModalDialog::done(result);
}

void TDokariumItemForm::ShowFavourite(bool on) {
    HTMLabelUlubione->SetHTMLText(on ? QStringLiteral(" <a href=\"open_1\"><IMG src=\"idx:0\"></a>")
                                     : QStringLiteral(" <a href=\"open_1\"><IMG src=\"idx:1\"></a>"));
}

void TDokariumItemForm::HTMLabelUlubioneAnchorClick(const QString& /*href*/) {
    // Any value but 1 becomes 1, so a stored 2 turns into 1 and 1 turns into 0.
    Favourite = Favourite == 1 ? 0 : 1;
    ShowFavourite(Favourite != 0);
    SetModified(true);
}

void TDokariumItemForm::AdvComboBoxTypChange() {
    // Index 2 is the only type with a date, matching the check in SaveDocument.
    AdvEditDataWaznosci->setVisible(AdvComboBoxTyp->currentIndex() == 2);
    SetModified(true);
}

// The list is refilled from the model each time it drops down, so new places show without
// reopening.
void TDokariumItemForm::AdvComboBoxDokMiejsceDropDown() {
    AdvComboBoxDokMiejsce->AssignItems(gModel->Documents.Places.Lines());
}

// Filled the same way from the model's issuers.
void TDokariumItemForm::AdvComboBoxDokAutorDropDown() {
    AdvComboBoxDokAutor->AssignItems(gModel->Documents.Issuers.Lines());
}
