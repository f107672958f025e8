// The main window's tool commands: scanning, the PDF exports, mail, the
// dictionaries, settings, backup and restore, help, the about box and the
// update check.

#include "windows/form_main_form.h"

#include "data/archive_model.h"
#include "data/baza_dm.h"
#include "data/document.h"
#include "data/failed_copies.h"
#include "data/program_settings.h"
#include "lang/lang_admin.h"
#include "output/document_pdf.h"
#include "platform/dates.h"
#include "platform/ui.h"
#include "windows/dokarium_item_form.h"
#include "windows/file_opening.h"
#include "windows/form_backup.h"
#include "windows/form_drukuj.h"
#include "windows/form_o_programie.h"
#include "windows/form_send_mail.h"
#include "windows/form_skanuj.h"
#include "windows/form_slownik.h"
#include "windows/form_ustawienia_programu.h"
#include "windows/update_check.h"

#include <QFileInfo>

namespace {

QString kom(const char* text) {
    return gLangAdmin.Text(QStringLiteral("KOM"), QString::fromUtf8(text));
}

// The help file `name` beside the program, opened by the desktop; a missing
// one, or one no program can be started for, is reported with its path.
void OpenHelpFile(const QString& name) {
    const QString path = gProgramFolder + name;
    if (!QFileInfo(path).isFile()) {
        ui().ShowMessage(kom("Brak pliku na dysku:\n\n") + path);
        return;
    }
    OpenFileForUser(path);
}

// The dictionary window in browse mode on persons (1), objects (2) or
// categories (3).
void BrowseDictionary(int kind) {
    FormSlownik->Setup(kind, nullptr, false);
    ui().RunModal(FormSlownik);
}

}  // namespace

_DA_Item* TFormMainForm::SelectedDocumentOrSay() const {
    const QList<_DA_Item*> selected = SelectedDocuments();
    if (selected.isEmpty()) {
        ui().ShowMessage(kom("Zaznacz dokument na liście!"));
        return nullptr;
    }
    return selected.first();
}

void TFormMainForm::SpeedButton1Click() {
    FormSkanuj->Reset();
    if (ui().RunModal(FormSkanuj) != kModalConfirm) return;

    _DA_Item document;
    document.Name = kom("Nowy dokument");
    FailedCopies failed;
    document.AddFile(FormSkanuj->ImagePath, failed);
    if (!failed.IsEmpty()) {
        failed.Report();
        return;
    }
    document.Category1 = SelectedCategoryId();
    // The scan is the new document's main photo, so its picture shows at once.
    document.SetPhoto(document.Photos.Item(0)->StoredName);
    FailureCause cause;
    bool stored = false;
    try {
        stored = StoreDocument(document, cause);
    } catch (...) {
        document.DeleteStoredFiles();
        throw;
    }
    if (!stored) {
        // Nothing lists the copied scan: it goes, and the user is told as
        // the editor tells of a refused save.
        document.DeleteStoredFiles();
        ui().ShowMessage(SaveFailureMessage(cause));
        return;
    }
    document.BuildDisplayTexts();
    const QString id = gModel->Documents.Add(document);
    gModel->Documents.Sort();
    RefreshDocumentList(id);

    // Whether or not the user saves it, the document stays stored and listed.
    _DA_Item* listed = gModel->Documents.FindById(id);
    if (listed && EditDocument(listed, true)) ShowEditedDocument(listed);
}

void TFormMainForm::EksportDoPDF() {
    if (const _DA_Item* document = SelectedDocumentOrSay()) DokariumItemForm->ExportDocumentToPdf(*document);
}

void TFormMainForm::SpeedButton3Click() {
    const _DA_Item* document = SelectedDocumentOrSay();
    if (!document) return;
    FormDrukuj->Files = document->Photos;
    FormDrukuj->ExportPdf(true, true, true, ExportPdfPath(document->Name));
}

void TFormMainForm::Wylijemail1Click() {
    FormSendMail->Documents.Clear();
    FormSendMail->Photos.Clear();
    FormSendMail->Prepare(QString(), true);
    ui().RunModal(FormSendMail);
}

void TFormMainForm::Wylijzaznaczonydokumentpocztemail1Click() {
    const _DA_Item* document = SelectedDocumentOrSay();
    if (!document) return;
    FormSendMail->Documents = document->Files;
    FormSendMail->Photos = document->Photos;
    FormSendMail->Prepare(document->Name, false);
    ui().RunModal(FormSendMail);
}

void TFormMainForm::Utwrzkopi1Click() {
    FormBackup->SetMode(true);
    ui().RunModal(FormBackup);
}

void TFormMainForm::Wczytajdanezkopii1Click() {
    FormBackup->SetMode(false);
    ui().RunModal(FormBackup);
}

void TFormMainForm::SownikOsoby1Click() {
    BrowseDictionary(1);
}

void TFormMainForm::SownikObiekty1Click() {
    BrowseDictionary(2);
}

void TFormMainForm::SownikKategorie1Click() {
    BrowseDictionary(3);
}

void TFormMainForm::Ustawieniaprogramu1Click() {
    FormUstawieniaProgramu->SetStartTab(1);
    ui().RunModal(FormUstawieniaProgramu);
}

void TFormMainForm::Pomocdoprogramu1Click() {
    // The program ships its guide as a PDF; a dk.chm put beside it wins.
    OpenHelpFile(QFileInfo(gProgramFolder + QStringLiteral("dk.chm")).isFile() ? QStringLiteral("dk.chm")
                                                                               : QStringLiteral("dk.pdf"));
}

void TFormMainForm::PomocformatPDF1Click() {
    OpenHelpFile(QStringLiteral("dk.pdf"));
}

void TFormMainForm::Oprogramie1Click() {
    ui().RunModal(FormOProgramie);
}

void TFormMainForm::Sprawdczyjestnowawersja1Click(bool fromMenu) {
    UpdateChecker->Run(fromMenu, TodayDayNumber());
}
