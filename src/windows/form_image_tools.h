#pragma once

#include "windows/picture_open_dialog.h"
#include "platform/pixel_rect.h"
#include "windows/controls/modal_dialog.h"

#include <QImage>
#include <QString>

#include <memory>

class LabelledEdit;
class P_DocFiles;
class PaintBox;
class QScrollArea;
class QScrollBar;
class QToolButton;

// "Zdjęcia - edycja": the viewer and editor of a document's photo list
// (thumbnails on the right, the selected photo large on the left, "Dodaj" and
// "Usuń"), and the drawing service other windows use without showing it: the
// one cached preview, the editor's photo strip with its hit test, and the two
// picture-open dialogs. Changes to the list are made in place; the window has
// no OK or Cancel of its own.
class TFormImageTools : public ModalDialog {
    Q_OBJECT
public:
    explicit TFormImageTools(QWidget* parent = nullptr);
    ~TFormImageTools() override;

    // Draws the image `path` fitted into `box` (see DrawImageInCell) through
    // the one cached preview: the picture is rendered again only when there
    // is none yet, when `path` is not PreviewFileName, or when `path` is
    // empty; otherwise the cached picture is only copied. The very first
    // render leaves PreviewFileName as it was. Called from the box's paint
    // handler it draws on the box; called elsewhere it asks the box to repaint.
    void DrawPreview(PaintBox* box, int margin, const QString& path, quint32 background, bool topAlign);

    // The horizontal strip of `files` for a strip `h` pixels high. With
    // `rebuild`, sets `control`'s width to the strip's and draws StripBitmap
    // anew; always repaints `control`. Returns -1.
    int RenderStrip(QWidget* control, int h, P_DocFiles& files, bool rebuild);
    // Index of the strip cell under (x, y), its selection rectangle stored as
    // that file's ThumbRect; -1 when the point lies in no cell.
    int HitTestStrip(int h, P_DocFiles& files, int x, int y);

    // Binds `files` as the list shown and selects the cell under (x, y)
    // (a point in no cell keeps the selection; an empty list has none). With
    // `rebuild`, draws ListBitmap anew, records each image's own size in its
    // entry and forgets the cached preview. Returns SelectedIndex.
    int RenderThumbnailList(P_DocFiles& files, int x, int y, bool rebuild);

    // Sizes the preview panel to the selected image's proportions across the
    // preview's scroll box; without a selection or a known size it fills the
    // scroll box.
    void FitPreviewPanel();

    void PaintBoxImagePaint();
    void PaintBoxPodgladPaint();
    void PaintBoxImageMouseDown(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, const QPoint& point);
    void SpeedButton1Click();  // "Dodaj"
    void SpeedButton2Click();  // "Usuń"
    void FormResize();
    // The wheel at `mousePos` (window coordinates) scrolls the preview when
    // left of the preview's panel edge, else the thumbnail list; 10 pixels.
    void FormMouseWheelDown(const QPoint& mousePos);
    void FormMouseWheelUp(const QPoint& mousePos);

    // Controls.
    QWidget* AdvPanel2 = nullptr;
    QToolButton* SpeedButton1 = nullptr;
    QToolButton* SpeedButton2 = nullptr;
    QWidget* AdvPanel1 = nullptr;
    QWidget* AdvPanelLeft = nullptr;
    QWidget* Panel9 = nullptr;
    QScrollArea* ScrollBox2 = nullptr;
    PaintBox* PaintBoxImage = nullptr;
    QWidget* AdvPanel3 = nullptr;
    QWidget* AdvPanelParentScroll = nullptr;
    QScrollArea* ScrollBoxPanelZdjecie = nullptr;
    QWidget* AdvPanelWidokZdjecia = nullptr;
    PaintBox* PaintBoxPodglad = nullptr;
    QWidget* AdvPanel4 = nullptr;
    LabelledEdit* AdvEdit1 = nullptr;
    QScrollBar* ScrollBar1 = nullptr;  // hidden; its width is the room a vertical scroll bar takes
    PictureOpenDialog OpenPictureDialog{true};
    PictureOpenDialog OpenPictureDialogSingle{false};

    // State.
    P_DocFiles* Files = nullptr;  // the caller's list, bound by RenderThumbnailList
    PixelRect SelectionRect;
    int SelectedIndex = -1;
    std::unique_ptr<QImage> StripBitmap;
    std::unique_ptr<QImage> ListBitmap;
    std::unique_ptr<QImage> PreviewBitmap;
    QString PreviewFileName;  // the cache key of PreviewBitmap; empty it to force a new render
    bool Changed = false;     // set by "Dodaj" and "Usuń"

protected:
    void resizeEvent(QResizeEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void ArrangeControls();
    void ScrollBy(QScrollArea* area, int pixels);
    void Wheel(const QPoint& windowPos, int angleDelta);
    // Width of the thumbnail list: the scroll box's, less a scroll bar when
    // the list is taller than the box.
    int ListWidth(int listHeight) const;
};

// The one image tools window of the run (created by the program's bootstrap).
extern TFormImageTools* FormImageTools;
