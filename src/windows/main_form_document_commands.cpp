// The main window's document commands: add, edit and delete documents, make
// documents of dropped files, and close the program.

#include "windows/form_main_form.h"

#include "data/archive_model.h"
#include "data/baza_dm.h"
#include "data/document.h"
#include "lang/lang_admin.h"
#include "platform/ui.h"
#include "windows/dokarium_item_form.h"
#include "windows/dropped_files.h"

#include <QCoreApplication>

namespace {

QString kom(const char* text) {
    return gLangAdmin.Text(QStringLiteral("KOM"), QString::fromUtf8(text));
}

}  // namespace

bool TFormMainForm::EditDocument(_DA_Item* document, bool onPhotosTab) {
    DokariumItemForm->OpenDocument(document);
    DokariumItemForm->Saved = false;
    DokariumItemForm->OpenOnPhotosTab = onPhotosTab ? 1 : 0;
    ui().RunModal(DokariumItemForm);
    DokariumItemForm->OpenOnPhotosTab = 0;
    return DokariumItemForm->Saved;
}

void TFormMainForm::ShowEditedDocument(_DA_Item* document) {
    document->BuildDisplayTexts();
    gModel->Documents.Issuers.Add(document->DocIssuer);
    gModel->Documents.Places.Add(document->DocPlace);
    gModel->Documents.Sort();
    RefreshDocumentList(document->Id);
}

void TFormMainForm::SpeedButtonDodajClick() {
    _DA_Item document;
    document.Category1 = SelectedCategoryId();
    if (EditDocument(&document)) {
        document.BuildDisplayTexts();
        const QString id = gModel->Documents.Add(document);
        gModel->Documents.Sort();
        RefreshDocumentList(id);
    } else {
        // The copies a refused save would have stored belong to no document.
        DokariumItemForm->FilesOfFailedSave.DeleteStoredFiles();
    }
}

void TFormMainForm::EdycjaDokumentu() {
    _DA_Item* document = SelectedDocumentOrSay();
    if (document && EditDocument(document)) ShowEditedDocument(document);
}

void TFormMainForm::SpeedButtonUsunClick() {
    QStringList ids;
    for (const _DA_Item* document : SelectedDocuments()) ids << document->Id;
    if (ids.isEmpty()) return;
    if (BazaDM->AskYesNoCancel(kom("Czy usunąć wszystkie zaznaczone pozycje?")) != 1) return;
    for (const QString& id : ids) {
        if (!BazaDM->DeleteDocument(id)) continue;
        if (const _DA_Item* document = gModel->Documents.FindById(id)) document->DeleteStoredFiles();
    }
    ReloadDocuments(false);
}

void TFormMainForm::ApplicationEvents1Message(const QStringList& droppedFiles, QWidget* activeForm) {
    if (activeForm == DokariumItemForm) {
        for (const QString& path : droppedFiles) DokariumItemForm->AddFileByPath(path);
        return;
    }
    bool oneDocument = false;
    if (droppedFiles.size() > 1) {
        switch (
            ui().AskYesNoCancel(kom("Czy chcesz dodać wszystkie pliki do jednego nowego dokumentu?"), kom("Pytanie"))) {
            case 1:
                oneDocument = true;
                break;
            case 2:
                break;
            default:
                return;
        }
    }
    const DroppedFilesOutcome outcome = MakeDocumentsFromFiles(droppedFiles, oneDocument, SelectedCategoryId());
    outcome.NotCopied.Report();
    if (outcome.Failed > 0) ui().ShowMessage(SaveFailureMessage(outcome.Failure));
    if (outcome.LastStoredId.isEmpty()) return;
    gModel->Documents.Sort();
    RefreshDocumentList(outcome.LastStoredId);
}

void TFormMainForm::Koniec1Click() {
    close();
}

void TFormMainForm::EndInOrder() {
    // First every loop is told to end, so that nothing the closing shows (a
    // settings file that cannot be written) waits for an answer.
    QCoreApplication::exit(0);
    close();
}

void TFormMainForm::FormClose() {
    // The settings (among them the open database) are written when the
    // window closes; not when the program ends because the user gave up.
    if (!FirstActivation && !Terminating()) LoadSaveSettings(false);
}
