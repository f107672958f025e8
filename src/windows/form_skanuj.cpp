/*
 * Scans one page and hands it over as a JPEG file. Button3Click starts a SANE session, runs the
 * ScanAcquireDialog to write the raw scan to a fresh temporary path, re-encodes that to a second
 * fresh JPEG path, deletes the raw file, and shows the result. Each turn button writes the image
 * to yet another new file through RotateImageToJpeg, with its Tag as the mode, and deletes the
 * previous one. ImagePath is the state shared by the paint handler, the turn buttons and the
 * confirm button, which ends the dialog with kModalConfirm only when that file exists. Reset hides
 * the turn and confirm controls until a scan succeeds.
 */
#include "windows/form_skanuj.h"

#include "data/program_settings.h"
#include "lang/lang_admin.h"
#include "output/image_conversion.h"
#include "output/image_drawing.h"
#include "output/sane_session.h"
#include "platform/guid.h"
#include "platform/ui.h"
#include "windows/busy_cursor.h"
#include "windows/controls/flat_button.h"
#include "windows/controls/paint_box.h"
#include "windows/controls/preview_frame.h"
#include "windows/form_image_tools.h"
#include "windows/handler_guard.h"
#include "windows/record_dialog_parts.h"
#include "windows/scan_acquire_dialog.h"

#include <QFile>
#include <QFileInfo>
#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

TFormSkanuj* FormSkanuj = nullptr;

namespace {

// Passed to DrawPreview as the gap around the image.
constexpr int kPreviewMargin = 10;

QString kom(const QString& text) {
    return gLangAdmin.Text(QStringLiteral("KOM"), text);
}

// Scanning cannot begin: the scanner service did not start, or no scanner
// was found. The catalogue keeps it under the key it had when the scanner
// service was Windows's, so that its translations still serve.
QString CannotScanText() {
    return gLangAdmin.Text(QStringLiteral("KOM"), QStringLiteral("Nie można utworzyć obiektu [WiaDeviceManager]"),
                           QStringLiteral("Nie można rozpocząć skanowania."));
}

QString ScanErrorText() {
    return kom(QStringLiteral("Wystąpił błąd podczas skanowania dokumentu!"));
}

// A new working file in the temporary folder.
QString NewTempJpegPath() {
    // Each call makes a new GUID name, so the raw scan, its JPEG and every turned copy get
    // separate files; gTempFolder is joined without a separator, so it must end with one.
    return gTempFolder + NewGuidString() + QStringLiteral(".jpeg");
}

QPushButton* NewButton(const QString& name, const QString& caption, QWidget* parent) {
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(name);
    button->setAutoDefault(false);
    return button;
}

}  // namespace

TFormSkanuj::TFormSkanuj(QWidget* parent) : ModalDialog(parent) {
    setObjectName(QStringLiteral("FormSkanuj"));
    setWindowTitle(QStringLiteral("Skanowanie dokumentu"));
    SetClientSize(794, 535);

    // The preview, in its frame, on the left.
    AdvGroupBox1 = new QGroupBox(QStringLiteral(" Podgląd zeskanowanego dokumentu "), this);
    AdvGroupBox1->setObjectName(QStringLiteral("AdvGroupBox1"));
    const PreviewFrame preview = NewPreviewFrame(AdvGroupBox1);
    AdvPanelZdjecie = preview.Frame;
    AdvPanel7 = preview.Inner;
    PaintBoxGlowneZdjecie = preview.Box;
    // The preview box has a fixed size, 349 by 411, so the image is drawn at the same size
    // whatever the window's size.
    PaintBoxGlowneZdjecie->setFixedSize(349, 411);
    auto* previewLayout = new QVBoxLayout(AdvGroupBox1);
    previewLayout->setContentsMargins(16, 20, 16, 16);
    previewLayout->addWidget(AdvPanelZdjecie, 0, Qt::AlignHCenter | Qt::AlignTop);
    previewLayout->addStretch();

    // The commands on the right: scan, turn, hand over, close.
    Button3 = NewButton(QStringLiteral("Button3"), QStringLiteral("Rozpocznij skanowanie"), this);
    Button3->setMinimumHeight(32);

    AdvGroupBoxObrot = new QGroupBox(QStringLiteral(" Obróć "), this);
    AdvGroupBoxObrot->setObjectName(QStringLiteral("AdvGroupBoxObrot"));
    auto* turns = new QVBoxLayout(AdvGroupBoxObrot);
    turns->setContentsMargins(12, 18, 12, 12);
    // Tags are given in list order, so SpeedButton1 gets 1 and SpeedButton5 gets 5;
    // SpeedButton1Click passes the tag to RotateImageToJpeg as its mode, while Button3Click passes
    // 0 for its plain conversion.
    int tag = 1;
    for (auto [button, name, caption] :
         {std::tuple{&SpeedButton1, "SpeedButton1", "w prawo o 90"},
          std::tuple{&SpeedButton2, "SpeedButton2", "w lewo o 90"}, std::tuple{&SpeedButton3, "SpeedButton3", "o 180"},
          std::tuple{&SpeedButton4, "SpeedButton4", "w poziomie"},
          std::tuple{&SpeedButton5, "SpeedButton5", "w pionie"}}) {
        *button = NewFlatButton(QString::fromLatin1(name), QString::fromUtf8(caption), AdvGroupBoxObrot);
        (*button)->setProperty("Tag", tag++);
        (*button)->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        turns->addWidget(*button);
    }

    SpeedButtonZatwierdz =
        NewFlatButton(QStringLiteral("SpeedButtonZatwierdz"), QStringLiteral("Dołącz do dokumentu"), this);
    SpeedButtonZatwierdz->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    SpeedButtonZatwierdz->setMinimumHeight(32);
    Button1 = NewButton(QStringLiteral("Button1"), QStringLiteral("Zamknij"), this);

    Label1 = NewNamedLabel(QStringLiteral("Label1"), QStringLiteral("Status: "), this);
    LabelInfo = NewNamedLabel(QStringLiteral("LabelInfo"), QStringLiteral("{}"), this);
    Label2 = NewNamedLabel(QStringLiteral("Label2"), QStringLiteral("..."), this);
    ButtonStart = NewButton(QStringLiteral("ButtonStart"), QStringLiteral("Rozpocznij skanowanie"), this);
    ButtonPrzerwij = NewButton(QStringLiteral("ButtonPrzerwij"), QStringLiteral("Przerwij"), this);
    Button2 = NewButton(QStringLiteral("Button2"), QStringLiteral("Szukaj urządzeń"), this);
    for (QWidget* hidden :
         std::initializer_list<QWidget*>{Label1, LabelInfo, Label2, ButtonStart, ButtonPrzerwij, Button2})
        hidden->hide();

    auto* commands = new QVBoxLayout;
    commands->setSpacing(12);
    commands->addWidget(Button3);
    commands->addWidget(AdvGroupBoxObrot);
    commands->addWidget(SpeedButtonZatwierdz);
    commands->addStretch();
    commands->addWidget(Button1, 0, Qt::AlignRight);

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(10, 10, 10, 10);
    layout->setSpacing(16);
    layout->addWidget(AdvGroupBox1, 1);
    layout->addLayout(commands);

    // One acquisition dialog is made here and reused for every scan.
    AcquireDialog = new ScanAcquireDialog(this);

    ConnectHandler(PaintBoxGlowneZdjecie, &PaintBox::paint, this, &TFormSkanuj::PaintBoxGlowneZdjeciePaint);
    ConnectHandler(Button3, &QPushButton::clicked, this, &TFormSkanuj::Button3Click);
    for (QToolButton* turn : {SpeedButton1, SpeedButton2, SpeedButton3, SpeedButton4, SpeedButton5})
        ConnectHandler(turn, &QToolButton::clicked, this, [this, turn] { SpeedButton1Click(turn); });
    ConnectHandler(SpeedButtonZatwierdz, &QToolButton::clicked, this, &TFormSkanuj::SpeedButtonZatwierdzClick);
    ConnectHandler(Button1, &QPushButton::clicked, this, &TFormSkanuj::reject);

    // Run at construction so the turn and confirm controls stay hidden until there is an image.
    Reset();
}

// Only the paths are cleared here; no file is deleted. The repaint then draws with an empty
// ImagePath.
void TFormSkanuj::Reset() {
    AdvGroupBoxObrot->hide();
    SpeedButtonZatwierdz->hide();
    RawScanPath.clear();
    ImagePath.clear();
    PaintBoxGlowneZdjecie->update();
}

void TFormSkanuj::ShowScanMessage(const QString& text, const QString& reason) {
    // A reason, when there is one, follows the main text after a blank line.
    ui().ShowMessage(reason.isEmpty() ? text : text + QStringLiteral("\n\n") + reason);
}

void TFormSkanuj::Button3Click() {
    QString error;
    if (!SaneSession::Start(error)) {
        ShowScanMessage(CannotScanText(), error);
        return;
    }
    // Each scan writes to a new path, which Prepare hands to the acquisition dialog.
    RawScanPath = NewTempJpegPath();
    AcquireDialog->Prepare(RawScanPath);
    ui().RunModal(AcquireDialog);
    // Finish runs whatever the dialog's outcome, before that outcome is examined.
    AcquireDialog->Finish();

    switch (AcquireDialog->Outcome) {
        case ScanAcquireDialog::Result::Cancelled:
            return;  // an earlier scan stays shown
        case ScanAcquireDialog::Result::NoDevice:
            // SANE's reason when the scanners could not even be looked for.
            ShowScanMessage(
                CannotScanText(),
                AcquireDialog->ErrorText.isEmpty()
                    ? kom(QStringLiteral(
                          "Nie znaleziono żadnego skanera. Sprawdź, czy skaner jest podłączony i włączony."))
                    : AcquireDialog->ErrorText);
            return;
        case ScanAcquireDialog::Result::Failed:
            ShowScanMessage(ScanErrorText(), AcquireDialog->ErrorText);
            return;
        case ScanAcquireDialog::Result::Done:
            break;
    }
    // The scanner's file becomes a JPEG; whether or not that works, it goes.
    const QString target = NewTempJpegPath();
    FailureCause why;
    // WhileBusy passes the conversion's result through; a failure leaves its cause in why.
    const bool encoded = WhileBusy([&] { return RotateImageToJpeg(RawScanPath, 0, target, &why); });
    QFile::remove(RawScanPath);
    if (!encoded) {
        QString reason = FailureCauseText(why);
        // The first letter is raised because the reason opens its own paragraph.
        if (!reason.isEmpty()) reason[0] = reason[0].toUpper();
        ShowScanMessage(ScanErrorText(), reason);
        return;
    }
    ImagePath = target;
    PaintBoxGlowneZdjecie->update();
    AdvGroupBoxObrot->show();
    SpeedButtonZatwierdz->show();
}

void TFormSkanuj::SpeedButton1Click(QObject* sender) {
    const QString target = NewTempJpegPath();
    const int mode = sender->property("Tag").toInt();
    // The old file is deleted only after the new one has been written, so a failed turn leaves the
    // shown image as it was.
    if (!WhileBusy([&] { return RotateImageToJpeg(ImagePath, mode, target); })) return;
    QFile::remove(ImagePath);
    ImagePath = target;
    PaintBoxGlowneZdjecie->update();
}

void TFormSkanuj::SpeedButtonZatwierdzClick() {
    // With no file at ImagePath, the dialog ends with kModalClose, so the caller receives no
    // image.
    done(QFileInfo(ImagePath).isFile() ? kModalConfirm : kModalClose);
}

void TFormSkanuj::PaintBoxGlowneZdjeciePaint() {
    // Repaints from whatever file ImagePath names at the time, so each scan or turn needs only an
    // update() call.
    FormImageTools->DrawPreview(PaintBoxGlowneZdjecie, kPreviewMargin, ImagePath, kPreviewBackground, true);
}
