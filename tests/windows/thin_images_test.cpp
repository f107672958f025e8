// Images of extreme proportions in every window that draws photos: a strip
// 2 pixels wide and 60 000 high (and its side-on twin) is drawn as the thin
// line it is, within bounded memory, never blown up to the width of a
// preview and the height that would follow from it.

#include "data/document.h"
#include "data/program_settings.h"
#include "output/thumbnail_geometry.h"
#include "output/thumbnail_rendering.h"
#include "support/address_space_limit.h"
#include "support/gui/archive_program_fixture.h"
#include "support/test_images.h"
#include "windows/controls/paint_box.h"
#include "windows/dokarium_item_form.h"
#include "windows/form_drukuj.h"
#include "windows/form_image_tools.h"

#include <QCoreApplication>
#include <QImage>
#include <QScrollArea>
#include <QTabWidget>

#include <gtest/gtest.h>

namespace {

constexpr QRgb kInk = 0xFFC81E78;  // RGB (200, 30, 120): nowhere in the windows' own colours
constexpr int kTolerance = 40;
// What the windows may take beyond what the test program holds already: a
// drawing of such an image blown up to the preview's width took 6 to 9 GB.
constexpr qint64 kHeadroom = qint64(1) << 30;

struct Shape {
    const char* what;
    int width, height;
    const char* format;
};

class ThinImages : public ArchiveProgramFixture, public ::testing::WithParamInterface<Shape> {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(ArchiveProgramFixture::SetUp());
        const Shape& shape = GetParam();
        QImage image(shape.width, shape.height, QImage::Format_RGB32);
        image.fill(kInk);
        Photo.StoredName = QStringLiteral("{cienki}.") + QString::fromLatin1(shape.format).toLower();
        Photo.DisplayName = QStringLiteral("cienki");
        ASSERT_TRUE(image.save(FilesFolder + Photo.StoredName, shape.format));
    }

    bool Tall() const { return GetParam().height > GetParam().width; }

    // The image drawn in `picture` is a line a few pixels across (the JPEG's
    // 10 pixels drawn at about their own size in the large preview) and at
    // least `length` long, in its own colour.
    ::testing::AssertionResult DrawnThin(const QImage& picture, int length) const {
        const QRect ink = ColourBounds(picture, kInk, kTolerance);
        const int across = Tall() ? ink.width() : ink.height();
        const int along = Tall() ? ink.height() : ink.width();
        if (!ink.isEmpty() && across <= 12 && along >= length) return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure()
               << "the image's colour lies in " << ink.width() << " x " << ink.height() << " at (" << ink.x() << ", "
               << ink.y() << ") of a picture " << picture.width() << " x " << picture.height();
    }

    P_DocFile Photo;
};

TEST_P(ThinImages, AreDrawnThinInEveryWindowWithinBoundedMemory) {
    const AddressSpaceLimit limit(kHeadroom);
    P_DocFiles photos;
    photos.Add(Photo);

    // The viewer: the thumbnail list and the large preview.
    FormImageTools->RenderThumbnailList(photos, 30, 30, true);
    ASSERT_TRUE(FormImageTools->ListBitmap);
    EXPECT_EQ(photos.Item(0)->ImageWidth, GetParam().width);
    EXPECT_EQ(photos.Item(0)->ImageHeight, GetParam().height);
    const PixelRect cell = ListCell(0, FormImageTools->ScrollBox2->width() - 40);
    EXPECT_TRUE(DrawnThin(FormImageTools->ListBitmap->copy(cell.left, cell.top, cell.width(), cell.height()), 100))
        << "the thumbnail list";
    Scripted->OnModal<TFormImageTools>([&](TFormImageTools& dialog) {
        QCoreApplication::processEvents();
        const QSize panel = dialog.AdvPanelWidokZdjecia->size();
        EXPECT_LE(qint64(panel.width()) * panel.height(), kMaxDrawnPixels) << panel.width() << " x " << panel.height();
        // What the scroll box shows of the preview, painted as on the screen.
        EXPECT_TRUE(DrawnThin(dialog.ScrollBoxPanelZdjecie->viewport()->grab().toImage(), 300)) << "the preview";
    });
    ui().RunModal(FormImageTools);
    FormImageTools->PreviewFileName.clear();  // as the editor does after the viewer

    // The editor: the photo strip and the main photo.
    _DA_Item document;
    document.Photos.Add(Photo);
    document.Photo = Photo.StoredName;
    DokariumItemForm->OpenDocument(&document);
    Scripted->OnModal<TDokariumItemForm>([&](TDokariumItemForm& form) {
        form.PageControl1->setCurrentWidget(form.TabSheetSkanyZdjecia);
        QCoreApplication::processEvents();
        const int h = form.StripHeight();
        const PixelRect stripCell = StripCell(0, h);
        const QImage strip = form.PaintBoxImage->grab().toImage().copy(stripCell.left, stripCell.top, stripCell.width(),
                                                                       stripCell.height());
        EXPECT_TRUE(DrawnThin(strip, Tall() ? h - 30 : stripCell.width() - 30)) << "the strip";
        const QImage main = form.PaintBoxGlowneZdjecie->grab().toImage();
        EXPECT_TRUE(DrawnThin(main, Tall() ? main.height() - 30 : main.width() - 30)) << "the main photo";
    });
    ui().RunModal(DokariumItemForm);

    // The images-to-PDF dialog's preview.
    FormImageTools->PreviewFileName.clear();
    FormDrukuj->Files = photos;
    FormDrukuj->ShowPage(0, QStringLiteral("cienki"));
    Scripted->OnModal<TFormDrukuj>([&](TFormDrukuj& dialog) {
        QCoreApplication::processEvents();
        const QImage preview = dialog.PaintBoxGlowneZdjecie->grab().toImage();
        EXPECT_TRUE(DrawnThin(preview, Tall() ? preview.height() - 30 : preview.width() - 30)) << "the PDF dialog";
    });
    ui().RunModal(FormDrukuj);
}

INSTANTIATE_TEST_SUITE_P(Shapes, ThinImages,
                         ::testing::Values(Shape{"tall_png", 2, 60000, "PNG"}, Shape{"wide_png", 60000, 2, "PNG"},
                                           Shape{"tall_jpeg", 10, 30000, "JPEG"},
                                           Shape{"wide_jpeg", 30000, 10, "JPEG"}),
                         [](const auto& info) { return std::string(info.param.what); });

}  // namespace
