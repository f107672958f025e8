// The description PDF of one document: called by the main window for the
// selected document, without showing the editor.

#include "windows/dokarium_item_form.h"

#include "data/archive_model.h"
#include "output/document_pdf.h"
#include "windows/busy_cursor.h"
#include "windows/form_drukuj.h"

void TDokariumItemForm::ExportDocumentToPdf(const _DA_Item& document) {
    const QString path = ExportPdfPath(document.Name);
    const std::vector<FailedFile> unplaced =
        WhileBusy([&] { return WriteDocumentPdf(document, gModel->Persons, gModel->Objects, path); });
    ShowExportedPdf(path, unplaced, document.Photos);
}
