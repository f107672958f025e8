/*
 * Builds the PDF export dialog: a preview of the current entry of Files with arrows to step
 * through them, and the fit-to-A4 or actual-size choices. ShowPage records the index and export
 * name and sets the counter and arrows; FormImageTools draws the preview whenever the PaintBox
 * asks for a paint. Export runs ExportImagesToPdf inside WhileBusy, and ShowExportedPdf lists the
 * images that could not be placed, under their shown names, before the PDF is opened.
 */
#include "windows/form_drukuj.h"

#include "lang/lang_admin.h"
#include "output/document_pdf.h"
#include "output/image_drawing.h"
#include "output/image_pdf_export.h"
#include "platform/ui.h"
#include "windows/busy_cursor.h"
#include "windows/controls/flat_button.h"
#include "windows/controls/paint_box.h"
#include "windows/controls/preview_frame.h"
#include "windows/file_opening.h"
#include "windows/form_image_tools.h"
#include "windows/handler_guard.h"

#include <QCheckBox>
#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>

TFormDrukuj* FormDrukuj = nullptr;

namespace {

// The margin handed to DrawPreview between the box's edge and the drawn image.
constexpr int kPreviewMargin = 10;

}  // namespace

TFormDrukuj::TFormDrukuj(QWidget* parent) : ModalDialog(parent) {
    setObjectName(QStringLiteral("FormDrukuj"));
    setWindowTitle(QStringLiteral("Eksport do pliku PDF"));
    SetClientSize(761, 430);  // 30 wider than laid out: the orientation choice's caption needs the room

    // The preview in a grey frame, the file counter and the arrows below it.
    const PreviewFrame preview = NewPreviewFrame(this);
    AdvPanelZdjecie = preview.Frame;
    AdvPanel7 = preview.Inner;
    PaintBoxGlowneZdjecie = preview.Box;
    AdvPanelZdjecie->setFixedSize(319, 333);

    Label1 = new QLabel(this);
    Label1->setObjectName(QStringLiteral("Label1"));
    SpeedButtonPrev = NewFlatButton(QStringLiteral("SpeedButtonPrev"), QString(), this);
    SpeedButtonNext = NewFlatButton(QStringLiteral("SpeedButtonNext"), QString(), this);
    SpeedButtonPrev->setArrowType(Qt::LeftArrow);
    SpeedButtonNext->setArrowType(Qt::RightArrow);
    SpeedButtonPrev->setToolTip(QStringLiteral("Poprzedni"));
    SpeedButtonNext->setToolTip(QStringLiteral("Następny"));
    for (QToolButton* arrow : {SpeedButtonPrev, SpeedButtonNext}) arrow->setFixedSize(23, 22);
    auto* counter = new QHBoxLayout;
    counter->setContentsMargins(3, 0, 0, 0);
    counter->setSpacing(5);
    counter->addWidget(Label1);
    counter->addStretch();
    counter->addWidget(SpeedButtonPrev);
    counter->addWidget(SpeedButtonNext);
    auto* previewColumn = new QVBoxLayout;
    previewColumn->setContentsMargins(0, 6, 0, 0);
    previewColumn->addWidget(AdvPanelZdjecie);
    previewColumn->addLayout(counter);
    previewColumn->addStretch();

    // The layout choices.
    AdvGroupBox1 = new QGroupBox(QStringLiteral("  Ustawienia  "), this);
    AdvGroupBox1->setObjectName(QStringLiteral("AdvGroupBox1"));
    AdvGroupBox1->setFixedHeight(186);
    AdvOfficeRadioButtonDopasujDoKartki =
        new QRadioButton(QStringLiteral("dopasuj do rozmiaru strony A4"), AdvGroupBox1);
    AdvOfficeRadioButtonDopasujDoKartki->setObjectName(QStringLiteral("AdvOfficeRadioButtonDopasujDoKartki"));
    // Fit to the page, with the orientation following the image, is the choice selected when the
    // dialog is built.
    AdvOfficeRadioButtonDopasujDoKartki->setChecked(true);
    AdvOfficeCheckBoxZmien =
        new QCheckBox(QStringLiteral("dopasuj układ kartki w zależności od rozmiarów zdjęcia"), AdvGroupBox1);
    AdvOfficeCheckBoxZmien->setObjectName(QStringLiteral("AdvOfficeCheckBoxZmien"));
    AdvOfficeCheckBoxZmien->setChecked(true);
    AdvOfficeRadioButtonRzeczywiste =
        new QRadioButton(QStringLiteral("rzeczywiste rozmiary zdjęcia/skanu"), AdvGroupBox1);
    AdvOfficeRadioButtonRzeczywiste->setObjectName(QStringLiteral("AdvOfficeRadioButtonRzeczywiste"));
    auto* indented = new QHBoxLayout;
    indented->setContentsMargins(18, 0, 0, 0);
    indented->addWidget(AdvOfficeCheckBoxZmien);
    auto* choices = new QVBoxLayout(AdvGroupBox1);
    choices->setContentsMargins(10, 20, 8, 16);
    choices->setSpacing(10);
    choices->addWidget(AdvOfficeRadioButtonDopasujDoKartki);
    choices->addLayout(indented);
    choices->addWidget(AdvOfficeRadioButtonRzeczywiste);
    choices->addStretch();
    auto* settingsColumn = new QVBoxLayout;
    settingsColumn->addWidget(AdvGroupBox1);
    settingsColumn->addStretch();

    auto* body = new QHBoxLayout;
    body->setContentsMargins(0, 0, 0, 0);
    body->setSpacing(10);
    body->addLayout(previewColumn);
    body->addLayout(settingsColumn, 1);

    // The bottom bar.
    AdvPanel2 = new QWidget(this);
    AdvPanel2->setObjectName(QStringLiteral("AdvPanel2"));
    Button1 = new QPushButton(QStringLiteral("Eksportuj"), AdvPanel2);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button2 = new QPushButton(QStringLiteral("Zamknij"), AdvPanel2);
    Button2->setObjectName(QStringLiteral("Button2"));
    auto* bar = new QHBoxLayout(AdvPanel2);
    bar->setContentsMargins(0, 0, 0, 0);
    bar->addStretch();
    for (QPushButton* button : {Button1, Button2}) {
        // With autoDefault off, neither button becomes the dialog's default when it gets focus.
        button->setAutoDefault(false);
        button->setMinimumWidth(90);
        bar->addWidget(button);
    }

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(10, 11, 10, 10);
    layout->addLayout(body, 1);
    layout->addWidget(AdvPanel2);

    ConnectHandler(PaintBoxGlowneZdjecie, &PaintBox::paint, this, &TFormDrukuj::PaintBoxGlowneZdjeciePaint);
    ConnectHandler(SpeedButtonPrev, &QToolButton::clicked, this, &TFormDrukuj::SpeedButtonPrevClick);
    ConnectHandler(SpeedButtonNext, &QToolButton::clicked, this, &TFormDrukuj::SpeedButtonNextClick);
    ConnectHandler(Button1, &QPushButton::clicked, this, &TFormDrukuj::Button1Click);
    ConnectHandler(Button2, &QPushButton::clicked, this, &TFormDrukuj::reject);

    // The counter and arrows are set for Files as they are at construction; with no files the
    // label reads "Plik 1/0" and both arrows are off.
    ShowPage(0, QString());
}

void TFormDrukuj::FormActivate() {
    // Nothing is prepared here: ShowPage did it. The window opens on its
    // first control.
    if (AdvOfficeRadioButtonDopasujDoKartki->isChecked())
        AdvOfficeRadioButtonDopasujDoKartki->setFocus();
    else
        AdvOfficeRadioButtonRzeczywiste->setFocus();
}

// The index is not checked here. With 3 files, index 2 shows "Plik 3/3", turns Next off and Prev
// on.
void TFormDrukuj::ShowPage(int index, const QString& exportName) {
    CurrentIndex = index;
    ExportName = exportName;
    Label1->setText(QStringLiteral("Plik %1/%2").arg(index + 1).arg(Files.Count()));
    SpeedButtonNext->setEnabled(index + 1 < Files.Count());
    SpeedButtonPrev->setEnabled(index > 0);
}

void TFormDrukuj::PaintBoxGlowneZdjeciePaint() {
    // This guard covers an empty Files and any index ShowPage was given that falls outside the
    // list.
    if (CurrentIndex < 0 || CurrentIndex >= Files.Count()) return;
    FormImageTools->DrawPreview(PaintBoxGlowneZdjecie, kPreviewMargin, Files.Item(CurrentIndex)->FullPath(),
                                kPreviewBackground, true);
}

void TFormDrukuj::SpeedButtonNextClick() {
    // Disabled arrows send no clicks, so stepping stays inside Files. The paint handler is then
    // called directly to draw the new file at once.
    ShowPage(CurrentIndex + 1, ExportName);
    PaintBoxGlowneZdjeciePaint();
}

void TFormDrukuj::SpeedButtonPrevClick() {
    ShowPage(CurrentIndex - 1, ExportName);
    PaintBoxGlowneZdjeciePaint();
}

void TFormDrukuj::Button1Click() {
    // The orientation checkbox is passed even when actual size is chosen. The returned list is
    // dropped here because, with openAfter, ExportPdf has already reported it.
    ExportPdf(true, AdvOfficeRadioButtonDopasujDoKartki->isChecked(), AdvOfficeCheckBoxZmien->isChecked(),
              ExportPdfPath(ExportName));
}

// Returns the images that could not be placed, so a caller that passes openAfter as false can
// report them itself.
std::vector<FailedFile> TFormDrukuj::ExportPdf(bool openAfter, bool fit, bool orientation, const QString& path) {
    std::vector<FailedFile> unplaced = WhileBusy([&] { return ExportImagesToPdf(Files, fit, orientation, path); });
    if (openAfter) ShowExportedPdf(path, unplaced, Files);
    return unplaced;
}

int TFormDrukuj::AddImagePage(PdfDocument& pdf, const QString& imagePath, bool fit, bool orientation,
                              FailureCause* why) {
    // The :: selects the free function of the same name rather than this member, which would
    // otherwise call itself.
    return ::AddImagePage(pdf, imagePath, fit, orientation, why);
}

QString ShownFileName(const P_DocFile& file, const QString& kind, int index) {
    // kind carries a %1: an unnamed third file becomes "zdjęcie 3", since index 2 plus 1 is 3.
    return file.DisplayName.isEmpty() ? kind.arg(index + 1) : file.DisplayName;
}

// Each failed path is compared with the full paths in files, and the first match's shown name
// replaces it; a path with no match keeps its path. failed is taken by value, so the caller's list
// stays unchanged.
std::vector<FailedFile> NamedAsShown(std::vector<FailedFile> failed, const P_DocFiles& files) {
    const QString kind = gLangAdmin.Text(QStringLiteral("KOM"), QStringLiteral("zdjęcie %1"));
    for (FailedFile& file : failed) {
        for (int i = 0; i < files.Count(); ++i) {
            if (files.Item(i)->FullPath() != file.path) continue;
            file.path = ShownFileName(*files.Item(i), kind, i);
            break;
        }
    }
    return failed;
}

void ShowExportedPdf(const QString& path, const std::vector<FailedFile>& unplaced, const P_DocFiles& photos) {
    if (!unplaced.empty()) {
        ui().ShowMessage(
            gLangAdmin.Text(QStringLiteral("KOM"),
                            QStringLiteral("Nie udało się umieścić w pliku PDF tych zdjęć (ich strony są puste):")) +
            QStringLiteral("\n\n") + FailedFilesText(NamedAsShown(unplaced, photos)));
    }
    // The PDF is opened even when some of its pages are empty, after the message about them.
    OpenPdfForUser(path);
}
