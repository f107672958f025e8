#pragma once

#include "data/doc_files.h"
#include "lang/failure_reason.h"
#include "windows/controls/modal_dialog.h"

#include <QString>

#include <vector>

class PaintBox;
class PdfDocument;
class QCheckBox;
class QFrame;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QToolButton;

// "Eksport do pliku PDF": a list of images to a PDF file, one image a page.
// As a dialog (opened by the document editor after ShowPage) it previews the
// images one by one and exports on "Eksportuj" with the layout chosen; as a
// service, called without being shown, ExportPdf writes whatever the caller
// put into Files. The layout choices keep their state for the whole run.
class TFormDrukuj : public ModalDialog {
    Q_OBJECT
public:
    explicit TFormDrukuj(QWidget* parent = nullptr);

    // Makes the image at `index` the previewed one and keeps the name the
    // export is named after; the preview is not repainted.
    void ShowPage(int index, const QString& exportName);

    // Writes every image of Files as one page each into a new PDF at `path`
    // (see ExportImagesToPdf), then, with `openAfter`, shows it to the user
    // (ShowExportedPdf, which tells of the images left out first).
    // Returns the images that could not be placed, with their reasons.
    // Throws PdfError when the file cannot be written.
    std::vector<FailedFile> ExportPdf(bool openAfter, bool fit, bool orientation, const QString& path);

    // Places one image on the document's current page (see AddImagePage):
    // 1 done, 0 when the image could not be read, `why` then saying why.
    static int AddImagePage(PdfDocument& pdf, const QString& imagePath, bool fit, bool orientation,
                            FailureCause* why = nullptr);

    void PaintBoxGlowneZdjeciePaint();
    void SpeedButtonNextClick();
    void SpeedButtonPrevClick();
    // "Eksportuj": into the export folder under the export name; the dialog
    // stays open.
    void Button1Click();

    P_DocFiles Files;
    int CurrentIndex = 0;
    QString ExportName;

    // Controls.
    QFrame* AdvPanelZdjecie = nullptr;
    QWidget* AdvPanel7 = nullptr;
    PaintBox* PaintBoxGlowneZdjecie = nullptr;
    QToolButton* SpeedButtonPrev = nullptr;
    QToolButton* SpeedButtonNext = nullptr;
    QLabel* Label1 = nullptr;
    QGroupBox* AdvGroupBox1 = nullptr;
    QRadioButton* AdvOfficeRadioButtonDopasujDoKartki = nullptr;
    QCheckBox* AdvOfficeCheckBoxZmien = nullptr;
    QRadioButton* AdvOfficeRadioButtonRzeczywiste = nullptr;
    QWidget* AdvPanel2 = nullptr;
    QPushButton* Button1 = nullptr;
    QPushButton* Button2 = nullptr;

protected:
    void FormActivate() override;
};

extern TFormDrukuj* FormDrukuj;

// How an attached file is named to the user: by its display name, else by
// its kind and place in its list (`kind` holds "%1": "zdjęcie 2").
QString ShownFileName(const P_DocFile& file, const QString& kind, int index);

// The failed files named as the user knows them: each one found among
// `files` by its full path gets that file's ShownFileName ("zdjęcie N" for
// one without a display name); a path none of them has stays as it is.
std::vector<FailedFile> NamedAsShown(std::vector<FailedFile> failed, const P_DocFiles& files);

// Shows the user a PDF just exported at `path`: first which images of
// `photos` it could not place (by the names the user knows, not the stored
// files'), and why — their pages are blank — then the PDF, opened for the
// user. The message comes first, so that the viewer does not cover it and an
// opener's failure is not told over it.
void ShowExportedPdf(const QString& path, const std::vector<FailedFile>& unplaced, const P_DocFiles& photos);
