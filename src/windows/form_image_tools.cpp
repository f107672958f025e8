/*
 * Builds the photo list window and the drawing routines other windows call on it.
 * RenderThumbnailList binds a caller's P_DocFiles, picks the selected cell and redraws the cached
 * ListBitmap. The paint handlers then copy ListBitmap and the one cached PreviewBitmap onto the
 * two paint boxes, and FitPreviewPanel sizes the preview to the selected image. "Dodaj" and "Usuń"
 * change the bound list in place and rebuild it. Resizes rearrange the panels and force a new
 * preview render, and wheel events from the window or its watched children go to one of the two
 * scroll boxes, chosen by the pointer's x position.
 */
#include "windows/form_image_tools.h"

#include "data/baza_dm.h"
#include "data/doc_files.h"
#include "data/failed_copies.h"
#include "data/file_helpers.h"
#include "lang/lang_admin.h"
#include "output/image_drawing.h"
#include "output/thumbnail_geometry.h"
#include "output/thumbnail_rendering.h"
#include "windows/busy_cursor.h"
#include "windows/controls/flat_button.h"
#include "windows/controls/labelled_edit.h"
#include "windows/controls/paint_box.h"
#include "windows/handler_guard.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QResizeEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <algorithm>

TFormImageTools* FormImageTools = nullptr;

namespace {

constexpr int kTopBarHeight = 41;
constexpr int kListPanelWidth = 257;
constexpr int kPanelMargin = 10;
constexpr int kListCellSpare = 40;  // list cell width = the list's scroll box width - 40
constexpr int kPreviewMargin = 10;
constexpr int kWheelStep = 10;
// Any point of the first cell of the list or the strip: rebuilding callers
// select the first image with it.
constexpr int kFirstCellPoint = 30;

// Without autofill the palette's Window colour would not be painted behind the widget. The colour
// is made fully opaque by passing 255 to ColorToArgb.
void SetBackground(QWidget* widget, quint32 colour) {
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Window, QColor::fromRgba(ColorToArgb(colour, 255)));
    widget->setPalette(palette);
    widget->setAutoFillBackground(true);
}

QWidget* NewPanel(const QString& name, quint32 colour, QWidget* parent) {
    auto* panel = new QWidget(parent);
    panel->setObjectName(name);
    SetBackground(panel, colour);
    return panel;
}

// With widgetResizable off, the scroll area keeps whatever size this window gives its content
// widget (the list's height, the preview panel's size) and scrolls over it instead of stretching
// it.
QScrollArea* NewScrollBox(const QString& name, quint32 colour, QWidget* parent) {
    auto* box = new QScrollArea(parent);
    box->setObjectName(name);
    box->setFrameShape(QFrame::NoFrame);
    box->setWidgetResizable(false);
    SetBackground(box->viewport(), colour);
    return box;
}

}  // namespace

TFormImageTools::TFormImageTools(QWidget* parent) : ModalDialog(parent) {
    setObjectName(QStringLiteral("FormImageTools"));
    setWindowTitle(QStringLiteral("Zdjęcia - edycja"));
    resize(809, 581);

    AdvPanel2 = NewPanel(QStringLiteral("AdvPanel2"), kCellBackground, this);
    SpeedButton1 = NewFlatButton(QStringLiteral("SpeedButton1"), QStringLiteral("Dodaj"), AdvPanel2);
    SpeedButton1->setGeometry(20, 8, 89, 27);
    SpeedButton2 = NewFlatButton(QStringLiteral("SpeedButton2"), QStringLiteral("Usuń"), AdvPanel2);
    SpeedButton2->setGeometry(115, 8, 89, 27);

    AdvPanel1 = NewPanel(QStringLiteral("AdvPanel1"), kCellBackground, this);
    AdvPanelLeft = NewPanel(QStringLiteral("AdvPanelLeft"), kCellBackground, AdvPanel1);
    Panel9 = NewPanel(QStringLiteral("Panel9"), kPreviewBackground, AdvPanelLeft);
    ScrollBox2 = NewScrollBox(QStringLiteral("ScrollBox2"), kCellBackground, Panel9);
    ScrollBox2->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    PaintBoxImage = new PaintBox(QStringLiteral("PaintBoxImage"));
    ScrollBox2->setWidget(PaintBoxImage);

    AdvPanel3 = NewPanel(QStringLiteral("AdvPanel3"), kPreviewBackground, AdvPanel1);
    AdvPanelParentScroll = NewPanel(QStringLiteral("AdvPanelParentScroll"), kCellBackground, AdvPanel3);
    ScrollBoxPanelZdjecie =
        NewScrollBox(QStringLiteral("ScrollBoxPanelZdjecie"), kPreviewBackground, AdvPanelParentScroll);
    // Created without a parent; setWidget below hands it to the scroll box, as PaintBoxImage is
    // handed to ScrollBox2 above.
    AdvPanelWidokZdjecia = NewPanel(QStringLiteral("AdvPanelWidokZdjecia"), kPreviewBackground, nullptr);
    PaintBoxPodglad = new PaintBox(QStringLiteral("PaintBoxPodglad"), AdvPanelWidokZdjecia);
    auto* previewLayout = new QVBoxLayout(AdvPanelWidokZdjecia);
    previewLayout->setContentsMargins(0, 0, 0, 0);
    previewLayout->addWidget(PaintBoxPodglad);
    ScrollBoxPanelZdjecie->setWidget(AdvPanelWidokZdjecia);

    AdvPanel4 = NewPanel(QStringLiteral("AdvPanel4"), kCellBackground, this);
    AdvEdit1 = new LabelledEdit(QStringLiteral("AdvEdit1"), QStringLiteral("Nazwa zdjęcia"), AdvPanel4);
    auto* nameRow = new QHBoxLayout(AdvPanel4);
    nameRow->addWidget(AdvEdit1->EditLabel());
    nameRow->addWidget(AdvEdit1, 1);
    AdvPanel4->hide();

    ScrollBar1 = new QScrollBar(Qt::Vertical, this);
    ScrollBar1->setObjectName(QStringLiteral("ScrollBar1"));
    // As wide as the scroll bars the scroll boxes really show.
    ScrollBar1->setFixedWidth(style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, ScrollBar1));
    ScrollBar1->hide();

    // The wheel over either scroll box is routed by the window.
    for (QWidget* watched :
         {ScrollBox2->viewport(), static_cast<QWidget*>(PaintBoxImage), ScrollBoxPanelZdjecie->viewport(),
          AdvPanelWidokZdjecia, static_cast<QWidget*>(PaintBoxPodglad)})
        watched->installEventFilter(this);

    ConnectHandler(PaintBoxImage, &PaintBox::paint, this, &TFormImageTools::PaintBoxImagePaint);
    ConnectHandler(PaintBoxImage, &PaintBox::mouseDown, this, &TFormImageTools::PaintBoxImageMouseDown);
    ConnectHandler(PaintBoxPodglad, &PaintBox::paint, this, &TFormImageTools::PaintBoxPodgladPaint);
    ConnectHandler(SpeedButton1, &QToolButton::clicked, this, &TFormImageTools::SpeedButton1Click);
    ConnectHandler(SpeedButton2, &QToolButton::clicked, this, &TFormImageTools::SpeedButton2Click);

    // Runs once, after every panel exists, because it sizes them all relative to each other.
    ArrangeControls();
}

TFormImageTools::~TFormImageTools() = default;

// The panels follow the window's client area: the top bar, the thumbnail list
// on the right and the preview filling the rest, each inset by its margins.
void TFormImageTools::ArrangeControls() {
    // Worked example at 809×581: h is 540 and inner is 520. The list panel starts at x 552 and is
    // 257 wide, Panel9 is 237×520 at (10, 10), and the preview is 809 − 257 − 20 = 532 wide.
    const int w = width();
    const int h = height() - kTopBarHeight;
    AdvPanel2->setGeometry(0, 0, w, kTopBarHeight);
    AdvPanel1->setGeometry(0, kTopBarHeight, w, std::max(h, 0));

    const int inner = std::max(h - 2 * kPanelMargin, 0);
    AdvPanelLeft->setGeometry(w - kListPanelWidth, 0, kListPanelWidth, h);
    Panel9->setGeometry(kPanelMargin, kPanelMargin, kListPanelWidth - 2 * kPanelMargin, inner);
    ScrollBox2->setGeometry(0, 0, Panel9->width(), inner);
    // Keeps the list's current height but follows the scroll box's new width, less a bar if the
    // list overflows.
    PaintBoxImage->resize(ListWidth(PaintBoxImage->height()), PaintBoxImage->height());

    const int previewWidth = std::max(w - kListPanelWidth - 2 * kPanelMargin, 0);
    AdvPanel3->setGeometry(kPanelMargin, kPanelMargin, previewWidth, inner);
    AdvPanelParentScroll->setGeometry(0, 0, previewWidth, inner);
    ScrollBoxPanelZdjecie->setGeometry(0, 0, previewWidth, inner);
}

int TFormImageTools::ListWidth(int listHeight) const {
    // With a 237-pixel box and a 16-pixel bar, a list taller than the box gets 221 pixels, a
    // shorter one all 237.
    const int spare = listHeight > ScrollBox2->height() ? ScrollBar1->width() : 0;
    return std::max(ScrollBox2->width() - spare, 0);
}

void TFormImageTools::DrawPreview(PaintBox* box, int margin, const QString& path, quint32 background, bool topAlign) {
    // An empty path always renders again, so the no-selection picture is never served from the
    // cache for a real image.
    const bool first = !PreviewBitmap;
    if (first || path != PreviewFileName || path.isEmpty()) {
        PreviewBitmap = std::make_unique<QImage>(WhileBusy(
            [&] { return RenderPreviewImage(box->width(), box->height(), margin, path, background, topAlign); }));
        if (!first) PreviewFileName = path;
    }
    // Canvas() is only available while the box is painting; outside that, the request becomes a
    // repaint that comes back through the paint handler.
    if (QPainter* canvas = box->Canvas())
        canvas->drawImage(0, 0, *PreviewBitmap);
    else
        box->update();
}

int TFormImageTools::RenderStrip(QWidget* control, int h, P_DocFiles& files, bool rebuild) {
    if (rebuild) {
        // The width is set before rendering so the control already has the strip's size when
        // StripBitmap is drawn. Without rebuild the old bitmap is only repainted.
        control->setFixedWidth(StripWidth(files.Count(), h));
        StripBitmap = std::make_unique<QImage>(WhileBusy([&] { return RenderStripImage(files, h); }));
    }
    control->update();
    return -1;
}

int TFormImageTools::HitTestStrip(int h, P_DocFiles& files, int x, int y) {
    // The first cell containing the point wins. Its selection rectangle is written into that
    // file's entry, not into this window.
    for (int i = 0; i < files.Count(); ++i) {
        const PixelRect cell = StripCell(i, h);
        if (!CellContains(cell, x, y)) continue;
        files.Item(i)->ThumbRect = SelectionAround(cell);
        return i;
    }
    return -1;
}

int TFormImageTools::RenderThumbnailList(P_DocFiles& files, int x, int y, bool rebuild) {
    // Only the address is kept, so the caller's list must outlive every later paint, click or
    // button use of this window.
    Files = &files;
    const int count = files.Count();
    const int cellWidth = ScrollBox2->width() - kListCellSpare;
    const int listHeight = ListHeight(count);

    if (rebuild) {
        // Emptying the cache key makes the next preview paint render again.
        PreviewFileName.clear();
        // The paint box is resized before ListBitmap is rendered because the render takes
        // PaintBoxImage's new width.
        PaintBoxImage->resize(ListWidth(listHeight), listHeight);
    }

    bool hit = false;
    // Stops at the first hit. A point outside every cell leaves SelectedIndex as it was, which may
    // exceed the list after a deletion. The other readers check it against Count(), except
    // PaintBoxImagePaint, which only tests for -1.
    for (int i = 0; i < count && !hit; ++i) {
        const PixelRect cell = ListCell(i, cellWidth);
        if (!CellContains(cell, x, y)) continue;
        SelectedIndex = i;
        SelectionRect = SelectionAround(cell);
        hit = true;
    }
    if (count == 0) SelectedIndex = -1;

    if (rebuild)
        ListBitmap = std::make_unique<QImage>(
            WhileBusy([&] { return RenderThumbnailListImage(files, PaintBoxImage->width(), cellWidth); }));

    FitPreviewPanel();
    PaintBoxImage->update();
    PaintBoxPodglad->update();
    return SelectedIndex;
}

void TFormImageTools::FitPreviewPanel() {
    // Guarded by the bound list and the index range, since SelectedIndex may be stale.
    const P_DocFile* selected =
        Files && SelectedIndex >= 0 && SelectedIndex < Files->Count() ? Files->Item(SelectedIndex) : nullptr;
    const int boxWidth = ScrollBoxPanelZdjecie->width();
    if (!selected || selected->ImageWidth == 0 || selected->ImageHeight == 0) {
        AdvPanelWidokZdjecia->resize(boxWidth, ScrollBoxPanelZdjecie->height());
        return;
    }
    const auto heightFor = [selected](int width) {
        return PreviewHeight(QSize(selected->ImageWidth, selected->ImageHeight), width, kPreviewMargin);
    };
    // First tries leaving room for a scroll bar. For example, with a 532-wide box and a 16-pixel
    // bar the width is 516. If the height for 516 is under the panel's 520, the full 532 is used
    // instead.
    int width = boxWidth - ScrollBar1->width();
    int height = heightFor(width);
    if (height < AdvPanelParentScroll->height()) {
        // No scrolling needed: the image may take the scroll bar's room too.
        width = boxWidth;
        height = heightFor(width);
    }
    AdvPanelWidokZdjecia->resize(std::max(width, 0), std::max(height, 0));
}

void TFormImageTools::PaintBoxImagePaint() {
    QPainter* canvas = PaintBoxImage->Canvas();
    // Nothing is drawn before the first rebuild has created ListBitmap.
    if (!canvas || !ListBitmap) return;
    canvas->drawImage(0, 0, *ListBitmap);
    if (SelectedIndex != -1) DrawRoundedSelection(*canvas, SelectionRect, kSelectionColour, kSelectionAlpha);
}

void TFormImageTools::PaintBoxPodgladPaint() {
    const bool selected = Files && SelectedIndex >= 0 && SelectedIndex < Files->Count();
    const QString path = selected ? Files->Item(SelectedIndex)->FullPath() : QString();
    DrawPreview(PaintBoxPodglad, kPreviewMargin, path, kPreviewBackground, true);
}

void TFormImageTools::PaintBoxImageMouseDown(Qt::MouseButton, Qt::KeyboardModifiers, const QPoint& point) {
    // A click never rebuilds; it only moves the selection and repaints.
    if (Files) RenderThumbnailList(*Files, point.x(), point.y(), false);
}

void TFormImageTools::SpeedButton1Click() {
    // Nothing happens until a list is bound and the user confirms the picker.
    if (!Files || !OpenPictureDialog.Execute()) return;
    FailedCopies failed;
    // Paths NewAttachedFile cannot take are collected in `failed` and skipped; Changed is set only
    // when at least one file is added.
    for (const QString& path : OpenPictureDialog.Files) {
        std::optional<P_DocFile> file = NewAttachedFile(path, failed);
        if (!file) continue;
        Files->Add(std::move(*file));
        Changed = true;
    }
    // The list is rebuilt even when nothing was added, selecting the first cell, and the failures
    // are reported once after that.
    RenderThumbnailList(*Files, kFirstCellPoint, kFirstCellPoint, true);
    failed.Report();
}

void TFormImageTools::SpeedButton2Click() {
    if (!Files || SelectedIndex == -1 || SelectedIndex >= Files->Count()) return;
    // Any answer other than 1 leaves the list untouched.
    if (BazaDM->AskYesNoCancel(
            gLangAdmin.Text(QStringLiteral("KOM"), QStringLiteral("Czy usunąć zaznaczoną pozycje?"))) != 1)
        return;
    Files->Delete(SelectedIndex);  // the stored file stays in the attachment folder
    // Reselects the first cell after the deletion, or no cell if the list is now empty.
    RenderThumbnailList(*Files, kFirstCellPoint, kFirstCellPoint, true);
    Changed = true;
}

void TFormImageTools::FormResize() {
    FitPreviewPanel();
    // The preview must be rendered again at the box's new size, so the cache key is emptied.
    PreviewFileName.clear();
    PaintBoxPodglad->update();
}

void TFormImageTools::FormMouseWheelDown(const QPoint& mousePos) {
    // Negative delta: ScrollBy moves 10 pixels down the content.
    Wheel(mousePos, -1);
}

void TFormImageTools::FormMouseWheelUp(const QPoint& mousePos) {
    Wheel(mousePos, 1);
}

void TFormImageTools::Wheel(const QPoint& windowPos, int angleDelta) {
    // The panel's right edge as its own left plus width, as the window has
    // always measured it.
    const bool overPreview = windowPos.x() < AdvPanelParentScroll->x() + AdvPanelParentScroll->width();
    // With a 532-pixel preview panel at x 0, points with x below 532 scroll the preview and the
    // rest scroll the list. A negative delta adds 10 to the bar's value and a positive one
    // subtracts 10.
    ScrollBy(overPreview ? ScrollBoxPanelZdjecie : ScrollBox2, angleDelta < 0 ? kWheelStep : -kWheelStep);
}

void TFormImageTools::ScrollBy(QScrollArea* area, int pixels) {
    QScrollBar* bar = area->verticalScrollBar();
    // The floor is clamped here at 0; QScrollBar::setValue itself clamps values above its maximum.
    bar->setValue(std::max(bar->value() + pixels, 0));
}

void TFormImageTools::resizeEvent(QResizeEvent* event) {
    // ArrangeControls must run before FormResize, because FitPreviewPanel reads the scroll box
    // sizes it sets.
    ModalDialog::resizeEvent(event);
    RunHandler([this] {
        ArrangeControls();
        FormResize();
    });
}

void TFormImageTools::wheelEvent(QWheelEvent* event) {
    const int delta = event->angleDelta().y();
    // A wheel with no vertical movement, such as a purely horizontal one, is left to the base
    // class.
    if (delta == 0) return ModalDialog::wheelEvent(event);
    RunHandler([&] { Wheel(event->position().toPoint(), delta); });
    event->accept();
}

bool TFormImageTools::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Wheel) {
        auto* wheel = static_cast<QWheelEvent*>(event);
        const int delta = wheel->angleDelta().y();
        if (delta != 0) {
            // The child's event is mapped from global to window coordinates so Wheel can compare
            // it with the panel edge. Returning true stops the scroll area from also scrolling
            // itself.
            RunHandler([&] { Wheel(mapFromGlobal(wheel->globalPosition().toPoint()), delta); });
            return true;
        }
    }
    return ModalDialog::eventFilter(watched, event);
}
