// The document editor's photos tab "Skany i zdjęcia" and the main photo in
// the upper panel (AdvPanel5). The strip and the previews are drawn by
// FormImageTools; the photos are the working list Photos.

#include "windows/controls/flat_button.h"
#include "windows/dokarium_item_form.h"

#include "data/baza_dm.h"
#include "data/failed_copies.h"
#include "data/file_helpers.h"
#include "lang/lang_admin.h"
#include "output/image_drawing.h"
#include "output/thumbnail_geometry.h"
#include "windows/controls/paint_box.h"
#include "windows/form_drukuj.h"
#include "windows/form_image_tools.h"
#include "windows/form_skanuj.h"
#include "windows/handler_guard.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <algorithm>

namespace {

constexpr int kStripSpare = 30;  // strip height = the scroll box's height - 30
// Pixels the strip scrolls per wheel event, whatever the size of the turn.
constexpr int kWheelStep = 10;
// Margin around the main photo preview, used only while a main photo is set.
constexpr int kMainPhotoMargin = 10;
constexpr quint32 kMainPhotoFrame = 13619151;  // RGB (207, 207, 207)
// Width of the dashed keyboard frame and also its inset inside the selection marker on each side.
constexpr int kFocusFrameWidth = 2;

}  // namespace

// Builds the photos tab as a scroll box holding the strip PaintBoxImage over a row of buttons,
// then the main photo panel; the strip, the box and its viewport send their events to this form's
// filter.
void TDokariumItemForm::BuildPhotosTab() {
    QWidget* tab = TabSheetSkanyZdjecia;
    ScrollBox2 = new QScrollArea(tab);
    ScrollBox2->setObjectName(QStringLiteral("ScrollBox2"));
    ScrollBox2->setWidgetResizable(true);  // the strip takes the box's height; its width is the strip's
    ScrollBox2->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    ScrollBox2->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // StrongFocus lets the box take keys, which PhotoStripEvent hands to PhotoStripKey, and focus
    // changes, which show or hide the keyboard frame.
    ScrollBox2->setFocusPolicy(Qt::StrongFocus);
    ScrollBox2->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    PaintBoxImage = new PaintBox(QStringLiteral("PaintBoxImage"));
    PaintBoxImage->setFixedWidth(0);
    ScrollBox2->setWidget(PaintBoxImage);

    AdvPanel10 = new QWidget(tab);
    AdvPanel10->setObjectName(QStringLiteral("AdvPanel10"));
    SpeedButton13 = NewFlatButton(QStringLiteral("SpeedButton13"), QStringLiteral("Dodaj"), AdvPanel10);
    SpeedButtonZdjUsun = NewFlatButton(QStringLiteral("SpeedButtonZdjUsun"), QStringLiteral("Usuń"), AdvPanel10);
    SpeedButtonPodglad =
        NewFlatButton(QStringLiteral("SpeedButtonPodglad"), QStringLiteral("Podgląd zdjęć"), AdvPanel10);
    SpeedButtonZdjGlowne =
        NewFlatButton(QStringLiteral("SpeedButtonZdjGlowne"), QStringLiteral("Ustaw jako zdjęcie główne"), AdvPanel10);
    SpeedButton1 = NewFlatButton(QStringLiteral("SpeedButton1"), QStringLiteral("Skanuj"), AdvPanel10);
    SpeedButtonPdf = NewFlatButton(QStringLiteral("SpeedButtonPdf"), QStringLiteral("Eksportuj do PDF"), AdvPanel10);
    auto* buttons = new QHBoxLayout(AdvPanel10);
    buttons->setContentsMargins(4, 2, 4, 2);
    for (QToolButton* button : {SpeedButton13, SpeedButtonZdjUsun, SpeedButtonPodglad, SpeedButtonZdjGlowne})
        buttons->addWidget(button);
    buttons->addStretch();
    buttons->addWidget(SpeedButton1);
    buttons->addWidget(SpeedButtonPdf);

    auto* layout = new QVBoxLayout(tab);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // Stretch factor 1 gives the scroll box all spare height of the tab, and StripHeight follows
    // that height.
    layout->addWidget(ScrollBox2, 1);
    layout->addWidget(AdvPanel10);

    // PhotoStripEvent tells these three sources apart by the watched object: the box for resize,
    // focus and keys, the viewport and strip for the wheel, and the viewport alone for clicks
    // beside the strip.
    ScrollBox2->viewport()->installEventFilter(this);
    ScrollBox2->installEventFilter(this);
    PaintBoxImage->installEventFilter(this);
    ConnectHandler(PaintBoxImage, &PaintBox::paint, this, &TDokariumItemForm::PaintBoxImagePaint);
    ConnectHandler(PaintBoxImage, &PaintBox::mouseDown, this, &TDokariumItemForm::PaintBoxImageMouseDown);
    ConnectHandler(SpeedButton13, &QToolButton::clicked, this, &TDokariumItemForm::DodajZdjcia);
    ConnectHandler(SpeedButtonZdjUsun, &QToolButton::clicked, this, &TDokariumItemForm::UsunZdjecie);
    ConnectHandler(SpeedButtonPodglad, &QToolButton::clicked, this, &TDokariumItemForm::PodgladZdjec);
    ConnectHandler(SpeedButtonZdjGlowne, &QToolButton::clicked, this, &TDokariumItemForm::UstawJakoZdjecieGlowne);
    ConnectHandler(SpeedButton1, &QToolButton::clicked, this, &TDokariumItemForm::SpeedButton1Click);
    ConnectHandler(SpeedButtonPdf, &QToolButton::clicked, this, &TDokariumItemForm::SpeedButtonPdfClick);

    BuildMainPhotoPanel();
    // Enables the four buttons that depend on Photos; Dodaj and Skanuj are never disabled here.
    UpdatePhotoButtons();
}

// Fills AdvPanel5 with the framed main photo above Wstaw / Zmień and a Usuń button that
// PaintBoxGlowneZdjeciePaint shows only while MainPhoto is set.
void TDokariumItemForm::BuildMainPhotoPanel() {
    AdvPanelZdjecie = new QFrame(AdvPanel5);
    AdvPanelZdjecie->setObjectName(QStringLiteral("AdvPanelZdjecie"));
    AdvPanelZdjecie->setStyleSheet(QStringLiteral("#AdvPanelZdjecie { border: 1px solid %1; }")
                                       .arg(QColor::fromRgba(ColorToArgb(kMainPhotoFrame, 255)).name()));
    PaintBoxGlowneZdjecie = new PaintBox(QStringLiteral("PaintBoxGlowneZdjecie"), AdvPanelZdjecie);
    auto* frame = new QVBoxLayout(AdvPanelZdjecie);
    frame->setContentsMargins(1, 1, 1, 1);
    frame->addWidget(PaintBoxGlowneZdjecie);

    SpeedButton6 = NewFlatButton(QStringLiteral("SpeedButton6"), QStringLiteral("Wstaw / Zmień"), AdvPanel5);
    SpeedButtonUsunZdjecie = NewFlatButton(QStringLiteral("SpeedButtonUsunZdjecie"), QStringLiteral("Usuń"), AdvPanel5);
    SpeedButtonUsunZdjecie->setVisible(false);
    auto* buttons = new QHBoxLayout;
    buttons->setContentsMargins(0, 0, 0, 0);
    buttons->addWidget(SpeedButton6);
    buttons->addStretch();
    buttons->addWidget(SpeedButtonUsunZdjecie);
    auto* layout = new QVBoxLayout(AdvPanel5);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    layout->addWidget(AdvPanelZdjecie, 1);
    layout->addLayout(buttons);

    ConnectHandler(PaintBoxGlowneZdjecie, &PaintBox::paint, this, &TDokariumItemForm::PaintBoxGlowneZdjeciePaint);
    ConnectHandler(SpeedButton6, &QToolButton::clicked, this, &TDokariumItemForm::WstawZdjcieDomyslne);
    ConnectHandler(SpeedButtonUsunZdjecie, &QToolButton::clicked, this,
                   &TDokariumItemForm::SpeedButtonUsunZdjecieClick);
}

// For example, a box 230 pixels high gives a 200-pixel strip; below 30 pixels the result is zero
// or negative.
int TDokariumItemForm::StripHeight() const {
    return ScrollBox2->height() - kStripSpare;
}

// Used after the photo list changes: keeps CurrentPhoto in range, redraws the strip with true,
// refreshes the buttons and repaints the main photo.
void TDokariumItemForm::RefreshPhotoStrip() {
    // With 3 photos left and CurrentPhoto 5 it becomes 2; with none it becomes -1.
    CurrentPhoto = std::min(CurrentPhoto, Photos.Count() - 1);  // a photo may have gone
    FormImageTools->RenderStrip(PaintBoxImage, StripHeight(), Photos, true);
    UpdatePhotoButtons();
    PaintBoxGlowneZdjeciePaint();
}

// Delete and PDF need at least one selected photo, the main-photo button exactly one, and the
// preview any photo at all.
void TDokariumItemForm::UpdatePhotoButtons() {
    const int selected = Photos.SelectedCount();
    SpeedButtonZdjUsun->setEnabled(selected >= 1);
    SpeedButtonZdjGlowne->setEnabled(selected == 1);
    SpeedButtonPdf->setEnabled(selected >= 1);
    SpeedButtonPodglad->setEnabled(Photos.Count() >= 1);
}

// Copies of the selected photos in strip order, used for the e-mail and the images-to-PDF dialog.
P_DocFiles TDokariumItemForm::SelectedPhotos() const {
    P_DocFiles selected;
    for (const P_DocFile& photo : Photos.Items)
        if (photo.Selected) selected.Add(photo);
    return selected;
}

// Paints the rendered strip bitmap, then a rounded marker over each selected photo's ThumbRect,
// then the keyboard frame; with no canvas or no bitmap yet it paints nothing.
void TDokariumItemForm::PaintBoxImagePaint() {
    QPainter* canvas = PaintBoxImage->Canvas();
    if (!canvas || !FormImageTools->StripBitmap) return;
    canvas->drawImage(0, 0, *FormImageTools->StripBitmap);
    for (const P_DocFile& photo : Photos.Items)
        if (photo.Selected) DrawRoundedSelection(*canvas, photo.ThumbRect, kSelectionColour, kSelectionAlpha);
    if (ScrollBox2->hasFocus() && CurrentPhoto >= 0 && CurrentPhoto < Photos.Count()) {
        // The keyboard's place: a dashed frame just inside the selection marker.
        const PixelRect around = SelectionAround(StripCell(CurrentPhoto, StripHeight()));
        canvas->save();
        canvas->setRenderHint(QPainter::Antialiasing, false);
        canvas->setPen(QPen(palette().color(QPalette::Active, QPalette::Highlight), kFocusFrameWidth, Qt::DashLine));
        canvas->setBrush(Qt::NoBrush);
        // For a marker 100×120 at (10, 5), the frame is 96×116 at (12, 7).
        canvas->drawRect(QRect(around.left + kFocusFrameWidth, around.top + kFocusFrameWidth,
                               around.width() - 2 * kFocusFrameWidth, around.height() - 2 * kFocusFrameWidth));
        canvas->restore();
    }
}

// A plain click selects only the clicked photo, Ctrl+click toggles it, a plain click on empty
// strip clears the selection and Ctrl+click there keeps it.
void TDokariumItemForm::PaintBoxImageMouseDown(Qt::MouseButton, Qt::KeyboardModifiers modifiers, const QPoint& point) {
    const int h = StripHeight();
    const int index = FormImageTools->HitTestStrip(h, Photos, point.x(), point.y());
    const bool ctrl = modifiers.testFlag(Qt::ControlModifier);
    if (index != -1) CurrentPhoto = PhotoAnchor = index;  // the keyboard goes on from the photo clicked
    if (index != -1 && ctrl) {
        Photos.ToggleSelected(index);
    } else if (index != -1) {
        Photos.ClearSelection();
        Photos.Select(index);
    } else if (!ctrl) {
        Photos.ClearSelection();
    }
    // Redrawn with false, as after each selection change in this file, so the markers follow the
    // new selection.
    FormImageTools->RenderStrip(PaintBoxImage, h, Photos, false);
    UpdatePhotoButtons();
}

// Presses on the viewport beside the strip: without Ctrl they clear the selection, with Ctrl they
// leave it as it is.
void TDokariumItemForm::ScrollBox2MouseDown(Qt::KeyboardModifiers modifiers) {
    if (!modifiers.testFlag(Qt::ControlModifier)) Photos.ClearSelection();
    FormImageTools->RenderStrip(PaintBoxImage, StripHeight(), Photos, false);
    UpdatePhotoButtons();
}

void TDokariumItemForm::ScrollBox2MouseWheelDown() {
    QScrollBar* bar = ScrollBox2->horizontalScrollBar();
    bar->setValue(bar->value() + kWheelStep);
}

void TDokariumItemForm::ScrollBox2MouseWheelUp() {
    QScrollBar* bar = ScrollBox2->horizontalScrollBar();
    // Never below 0; QScrollBar::setValue also keeps the value inside the bar's range, which
    // bounds the downward step too.
    bar->setValue(std::max(bar->value() - kWheelStep, 0));
}

// A wheel over the form scrolls the strip while it is visible and focuses the box so the keyboard
// frame shows; a negative delta, turned towards the user, scrolls right.
void TDokariumItemForm::FormMouseWheel(int angleDelta) {
    if (!ScrollBox2->isVisible()) return;
    ScrollBox2->setFocus(Qt::MouseFocusReason);
    if (angleDelta < 0)
        ScrollBox2MouseWheelDown();
    else if (angleDelta > 0)
        ScrollBox2MouseWheelUp();
}

void TDokariumItemForm::wheelEvent(QWheelEvent* event) {
    RunHandler([&] { FormMouseWheel(event->angleDelta().y()); });
    // Accepted even when the strip is hidden, so the wheel never goes on to the parent widget.
    event->accept();
}

// Returns true only for events it consumes: keys PhotoStripKey handled, wheels over the strip and
// presses on the viewport; resize and focus events always go on.
bool TDokariumItemForm::PhotoStripEvent(QObject* watched, QEvent* event) {
    if (!ScrollBox2) return false;  // events of controls made before the photos tab
    if (watched == ScrollBox2 && event->type() == QEvent::Resize) {
        // The strip is as high as its box allows: a new height draws it anew.
        const auto* resize = static_cast<QResizeEvent*>(event);
        // A width change alone, such as a wider window, does not redraw the strip.
        if (resize->size().height() != resize->oldSize().height()) RefreshPhotoStrip();
        return false;
    }
    if (watched == ScrollBox2 && (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut)) {
        // The keyboard starts at the first selected photo, else the first.
        if (event->type() == QEvent::FocusIn && (CurrentPhoto < 0 || CurrentPhoto >= Photos.Count()))
            CurrentPhoto = PhotoAnchor = Photos.Count() > 0 ? std::max(Photos.FirstSelected(), 0) : -1;
        PaintBoxImage->update();
        return false;
    }
    if (watched == ScrollBox2 && event->type() == QEvent::KeyPress)
        return PhotoStripKey(*static_cast<QKeyEvent*>(event));
    const bool onStrip = watched == ScrollBox2->viewport() || watched == PaintBoxImage;
    if (!onStrip) return false;
    // Consuming the wheel keeps the scroll area from also scrolling by its own step.
    if (event->type() == QEvent::Wheel) {
        const int delta = static_cast<QWheelEvent*>(event)->angleDelta().y();
        if (delta < 0) ScrollBox2MouseWheelDown();
        if (delta > 0) ScrollBox2MouseWheelUp();
        return true;
    }
    // Presses on PaintBoxImage pass on; the strip reports them through its mouseDown signal to
    // PaintBoxImageMouseDown.
    if (event->type() == QEvent::MouseButtonPress && watched == ScrollBox2->viewport()) {
        ScrollBox2MouseDown(static_cast<QMouseEvent*>(event)->modifiers());
        return true;
    }
    return false;
}

bool TDokariumItemForm::PhotoStripKey(const QKeyEvent& key) {
    // Alt and other modifiers are masked out, so Alt+Right moves like Right.
    const Qt::KeyboardModifiers modifiers = key.modifiers() & (Qt::ShiftModifier | Qt::ControlModifier);
    const int count = Photos.Count();
    switch (key.key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            // Used even without photos: Enter on the strip never presses the
            // window's default button.
            PodgladZdjec();
            return true;
        case Qt::Key_Delete:
            UsunZdjecie();
            return true;
        default:
            break;
    }
    // Without photos the navigation keys return false, so the event goes on unhandled.
    if (count == 0) return false;
    // A CurrentPhoto of -1, as after opening a document, starts from photo 0.
    const int current = std::clamp(CurrentPhoto, 0, count - 1);
    switch (key.key()) {
        // The strip scrolls only sideways, so Up and Down act as Left and Right.
        case Qt::Key_Left:
        case Qt::Key_Up:
            MoveCurrentPhoto(std::max(current - 1, 0), modifiers);
            return true;
        case Qt::Key_Right:
        case Qt::Key_Down:
            MoveCurrentPhoto(std::min(current + 1, count - 1), modifiers);
            return true;
        case Qt::Key_Home:
            MoveCurrentPhoto(0, modifiers);
            return true;
        case Qt::Key_End:
            MoveCurrentPhoto(count - 1, modifiers);
            return true;
        case Qt::Key_Space:
            // Ctrl+Space toggles the current photo and keeps the rest; Space alone or Shift+Space
            // selects only the current photo, as Shift is dropped here.
            if (modifiers.testFlag(Qt::ControlModifier)) Photos.ToggleSelected(current);
            MoveCurrentPhoto(current, modifiers.testFlag(Qt::ControlModifier) ? Qt::ControlModifier : Qt::NoModifier);
            return true;
        default:
            return false;
    }
}

// Moves the keyboard place to index: Shift selects the range from PhotoAnchor to index (anchor 2,
// index 5 selects 2 to 5), Ctrl moves the anchor without touching the selection, and no modifier
// selects only index.
void TDokariumItemForm::MoveCurrentPhoto(int index, Qt::KeyboardModifiers modifiers) {
    const int h = StripHeight();
    CurrentPhoto = index;
    if (modifiers.testFlag(Qt::ShiftModifier)) {
        // An anchor out of range, such as -1, makes the range the single photo at index.
        if (PhotoAnchor < 0 || PhotoAnchor >= Photos.Count()) PhotoAnchor = index;
        Photos.ClearSelection();
        for (int i = std::min(PhotoAnchor, index); i <= std::max(PhotoAnchor, index); ++i) Photos.Select(i);
    } else {
        PhotoAnchor = index;
        if (!modifiers.testFlag(Qt::ControlModifier)) {
            Photos.ClearSelection();
            Photos.Select(index);
        }
    }
    // The marker of a selected photo lies where a click would have put it.
    for (int i = 0; i < Photos.Count(); ++i)
        if (Photos.Item(i)->Selected) Photos.Item(i)->ThumbRect = SelectionAround(StripCell(i, h));
    const PixelRect cell = StripCell(index, h);
    // Scrolls so the cell's centre shows with half its width plus 20 pixels on either side,
    // bringing the whole cell into view.
    ScrollBox2->ensureVisible((cell.left + cell.right) / 2, (cell.top + cell.bottom) / 2, cell.width() / 2 + 20, 0);
    FormImageTools->RenderStrip(PaintBoxImage, h, Photos, false);
    UpdatePhotoButtons();
}

// Adds the chosen files as photos: files that cannot be attached are skipped and reported after
// the strip is redrawn, and only the first one added is selected.
void TDokariumItemForm::DodajZdjcia() {
    if (FormImageTools->OpenPictureDialog.Execute()) {
        Photos.ClearSelection();
        bool first = true;
        FailedCopies failed;
        for (const QString& path : FormImageTools->OpenPictureDialog.Files) {
            std::optional<P_DocFile> photo = NewAttachedFile(path, failed);
            if (!photo) continue;
            photo->Selected = first;
            first = false;
            Photos.Add(std::move(*photo));
        }
        // first is still true when nothing was added, so a dialog whose files all failed leaves
        // the record unmodified.
        if (!first) SetModified(true);
        RefreshPhotoStrip();
        failed.Report();
    }
    UpdateTabCaptions();
}

// Deletes only the first selected photo, after answer 1 to the question; if it was the main photo,
// MainPhoto is emptied too.
void TDokariumItemForm::UsunZdjecie() {
    const int index = Photos.FirstSelected();
    if (index != -1 && BazaDM->AskYesNoCancel(gLangAdmin.Text(QStringLiteral("KOM"),
                                                              QStringLiteral("Czy usunąć zaznaczoną pozycje?"))) == 1) {
        if (Photos.Item(index)->StoredName == MainPhoto) MainPhoto.clear();
        SetModified(true);
        Photos.Delete(index);  // the stored file stays in the attachment folder
        RefreshPhotoStrip();
    }
    UpdateTabCaptions();
}

// Shows the preview dialog for all photos, then clears its preview cache and the selection, and
// marks the record modified only when the dialog set Changed.
void TDokariumItemForm::PodgladZdjec() {
    if (Photos.Count() == 0) return;
    FormImageTools->Changed = false;
    FormImageTools->RenderThumbnailList(Photos, 30, 30, true);
    ui().RunModal(FormImageTools);
    FormImageTools->PreviewFileName.clear();
    Photos.ClearSelection();
    RefreshPhotoStrip();
    UpdateTabCaptions();
    if (FormImageTools->Changed) SetModified(true);
}

// Uses the first selected photo; the button is enabled only when exactly one is selected.
void TDokariumItemForm::UstawJakoZdjecieGlowne() {
    const int index = Photos.FirstSelected();
    if (index == -1) return;
    MainPhoto = Photos.Item(index)->FileName();
    PaintBoxGlowneZdjeciePaint();
    SetModified(true);
}

void TDokariumItemForm::SpeedButton1Click() {
    FormSkanuj->Reset();
    // The scanned image is added only when the scan dialog is confirmed.
    if (ui().RunModal(FormSkanuj) == kModalConfirm) AddFileByPath(FormSkanuj->ImagePath);
    UpdateTabCaptions();
}

// The preview cache is emptied around the images-to-PDF dialog because it
// draws previews too.
void TDokariumItemForm::SpeedButtonPdfClick() {
    // Does nothing without a selected photo, as the button is then disabled too.
    if (Photos.FirstSelected() == -1) return;
    FormImageTools->PreviewFileName.clear();
    FormDrukuj->Files = SelectedPhotos();
    FormDrukuj->ShowPage(0, AdvEditNazwa->toPlainText());
    ui().RunModal(FormDrukuj);
    FormImageTools->PreviewFileName.clear();
}

// Without a main photo the preview is drawn with an empty path and no margin; the Usuń button's
// visibility is changed only when it differs from hasPhoto.
void TDokariumItemForm::PaintBoxGlowneZdjeciePaint() {
    const bool hasPhoto = !MainPhoto.isEmpty();
    FormImageTools->DrawPreview(PaintBoxGlowneZdjecie, hasPhoto ? kMainPhotoMargin : 0,
                                hasPhoto ? StoredFilePath(MainPhoto) : QString(), kPreviewBackground, true);
    if (SpeedButtonUsunZdjecie->isVisibleTo(AdvPanel5) != hasPhoto) SpeedButtonUsunZdjecie->setVisible(hasPhoto);
}

// Attaches one chosen file, adds it to Photos and makes it the main photo; on failure only the
// report is shown and nothing changes.
void TDokariumItemForm::WstawZdjcieDomyslne() {
    if (!FormImageTools->OpenPictureDialogSingle.Execute()) return;
    FailedCopies failed;
    const std::optional<P_DocFile> photo = NewAttachedFile(FormImageTools->OpenPictureDialogSingle.FileName, failed);
    if (!photo) {
        failed.Report();
        return;
    }
    Photos.Add(*photo);
    MainPhoto = photo->StoredName;
    RefreshPhotoStrip();
    UpdateTabCaptions();
    SetModified(true);
}

// Only the main photo link goes; the photo stays in the strip.
void TDokariumItemForm::SpeedButtonUsunZdjecieClick() {
    MainPhoto.clear();
    PaintBoxGlowneZdjeciePaint();
    SetModified(true);
}
