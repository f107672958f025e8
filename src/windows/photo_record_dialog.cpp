/*
 * Builds a photo column: a framed white preview box with "Wstaw / Zmień" and "Usuń" under it.
 * LoadPhoto, the two buttons and the paint handler share PhotoFile. Each change to PhotoFile sets
 * whether "Usuń" shows and asks the box to repaint. The paint handler reads PhotoFile only when
 * the paint happens, so the preview follows the latest change.
 */
#include "windows/photo_record_dialog.h"
#include "windows/controls/flat_button.h"

#include "data/failed_copies.h"
#include "output/image_drawing.h"
#include "windows/controls/paint_box.h"
#include "windows/form_image_tools.h"
#include "windows/handler_guard.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

constexpr int kPhotoMargin = 10;
// ColorToArgb turns this packed value into an opaque colour for the frame's one-pixel border.
constexpr quint32 kPhotoFrameColour = 13619151;  // RGB (207, 206, 207)

}  // namespace

PhotoRecordDialog::PhotoRecordDialog(int marginWithoutPhoto, QWidget* parent)
    : ModalDialog(parent), MarginWithoutPhoto(marginWithoutPhoto) {
    PhotoColumn_ = new QWidget(this);
    PhotoColumn_->setObjectName(QStringLiteral("PhotoColumn"));

    AdvPanelZdjecie = new QFrame(PhotoColumn_);
    AdvPanelZdjecie->setObjectName(QStringLiteral("AdvPanelZdjecie"));
    // The id selector keeps the border on the frame alone, so it does not spread to the widgets
    // inside it.
    AdvPanelZdjecie->setStyleSheet(QStringLiteral("#AdvPanelZdjecie { border: 1px solid %1; }")
                                       .arg(QColor::fromRgb(ColorToArgb(kPhotoFrameColour, 255)).name()));
    AdvPanel7 = new QWidget(AdvPanelZdjecie);
    AdvPanel7->setObjectName(QStringLiteral("AdvPanel7"));
    // With autoFillBackground the panel fills itself with its palette's Window colour, which is
    // the white behind the preview.
    AdvPanel7->setAutoFillBackground(true);
    QPalette white = AdvPanel7->palette();
    white.setColor(QPalette::Window, Qt::white);
    AdvPanel7->setPalette(white);
    PaintBoxGlowneZdjecie = new PaintBox(QStringLiteral("PaintBoxGlowneZdjecie"), AdvPanel7);
    PaintBoxGlowneZdjecie->setFixedSize(150, 158);
    // The preview is drawn only inside the box's paint event, so the update() calls below are what
    // make a changed PhotoFile show.
    PaintBoxGlowneZdjecie->OnPaint = [this] { PaintBoxGlowneZdjeciePaint(); };

    auto* inner = new QVBoxLayout(AdvPanel7);
    inner->setContentsMargins(0, 0, 0, 0);
    inner->addWidget(PaintBoxGlowneZdjecie);
    auto* frame = new QVBoxLayout(AdvPanelZdjecie);
    // The one-pixel margin leaves the frame's border uncovered by the white panel.
    frame->setContentsMargins(1, 1, 1, 1);
    frame->addWidget(AdvPanel7);

    SpeedButton10 = NewFlatButton(QStringLiteral("SpeedButton10"), QStringLiteral("Wstaw / Zmień"), PhotoColumn_,
                                  Qt::ToolButtonTextOnly);
    SpeedButtonUsunZdjecie = NewFlatButton(QStringLiteral("SpeedButtonUsunZdjecie"), QStringLiteral("Usuń"),
                                           PhotoColumn_, Qt::ToolButtonTextOnly);
    // Stays hidden until LoadPhoto gets a stored name or a picture is picked.
    SpeedButtonUsunZdjecie->setVisible(false);

    auto* buttons = new QHBoxLayout;
    buttons->setContentsMargins(0, 0, 0, 0);
    buttons->addWidget(SpeedButton10);
    // The stretch pushes "Usuń" to the right edge, away from "Wstaw / Zmień".
    buttons->addStretch();
    buttons->addWidget(SpeedButtonUsunZdjecie);
    auto* column = new QVBoxLayout(PhotoColumn_);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(AdvPanelZdjecie);
    column->addLayout(buttons);
    // The stretch keeps the photo box and buttons at the top of the column.
    column->addStretch();

    ConnectHandler(SpeedButton10, &QToolButton::clicked, this, &PhotoRecordDialog::SpeedButton10Click);
    ConnectHandler(SpeedButtonUsunZdjecie, &QToolButton::clicked, this,
                   &PhotoRecordDialog::SpeedButtonUsunZdjecieClick);
}

void PhotoRecordDialog::LoadPhoto(const QString& storedName) {
    // PhotoFile is cleared first, so nothing of an earlier record's photo is left. An empty
    // storedName hides "Usuń".
    PhotoFile.Clear();
    PhotoFile.SetFromPath(storedName, false);
    SpeedButtonUsunZdjecie->setVisible(!storedName.isEmpty());
    PaintBoxGlowneZdjecie->update();
}

void PhotoRecordDialog::SpeedButton10Click() {
    PictureOpenDialog& dialog = FormImageTools->OpenPictureDialogSingle;
    // A cancelled pick returns here and leaves the current photo untouched.
    if (!dialog.Execute()) return;
    FailedCopies failed;
    // The picked file is copied into storage. On failure no value comes back, the causes in failed
    // are shown, and the old photo stays.
    std::optional<P_DocFile> picked = NewAttachedFile(dialog.FileName, failed);
    if (!picked) {
        failed.Report();
        return;
    }
    PhotoFile.Clear();
    // Only the copy's stored name is kept; the file of the photo it replaces is left on disk.
    PhotoFile.StoredName = picked->StoredName;
    PaintBoxGlowneZdjecie->update();
    SpeedButtonUsunZdjecie->setVisible(true);
}

void PhotoRecordDialog::SpeedButtonUsunZdjecieClick() {
    // Only the reference is dropped; the photo's file stays where it is.
    PhotoFile.Clear();
    SpeedButtonUsunZdjecie->setVisible(false);
    PaintBoxGlowneZdjecie->update();
}

void PhotoRecordDialog::PaintBoxGlowneZdjeciePaint() {
    // With a photo the margin is kPhotoMargin, 10. Without one the path is empty and the margin is
    // the one given to the constructor, e.g. 0 lets the placeholder fill the box.
    const bool hasPhoto = !PhotoFile.FileName().isEmpty();
    const QString path = hasPhoto ? PhotoFile.FullPath() : QString();
    FormImageTools->DrawPreview(PaintBoxGlowneZdjecie, hasPhoto ? kPhotoMargin : MarginWithoutPhoto, path,
                                kPreviewBackground, true);
}
