/*
 * Tests TFormImageTools, the photo dialog. It covers the thumbnail list and strip with their hit
 * tests, the cached preview, adding and removing photos, the preview panel's sizing and wheel
 * scrolling, and the picture-open dialogs. The fixture points the global model at a temporary
 * attachment folder and stores single-colour pictures there as P_DocFile entries.
 * RenderThumbnailList binds a P_DocFiles list to the form by pointer and returns the selected
 * index, so most tests call it first. Pixel checks use PixelNear, which accepts colours within
 * ColoursNear's tolerance of 16 and reports the point and both values in hex when the check fails.
 */
#include "windows/form_image_tools.h"
#include "data/archive_model.h"
#include "data/doc_files.h"
#include "output/image_drawing.h"
#include "support/gui/program_fixture.h"
#include "support/test_images.h"
#include "windows/controls/paint_box.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QScrollArea>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QWheelEvent>

#include <gtest/gtest.h>

namespace {

constexpr QRgb kRed = 0xFFFF0000;
constexpr QRgb kBlue = 0xFF0000FF;
constexpr QRgb kGreen = 0xFF00FF00;
constexpr QRgb kWhite = 0xFFFFFFFF;

// A single-colour picture, so one sampled pixel shows which image was drawn in a cell.
QImage Plain(int width, int height, QRgb colour) {
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

::testing::AssertionResult PixelNear(const QImage& image, int x, int y, QRgb expected) {
    const QRgb actual = image.pixel(x, y);
    if (ColoursNear(actual, expected, 16)) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "pixel (" << x << ", " << y << ") is " << std::hex << actual
                                         << ", expected " << expected;
}

class ImageTools : public ProgramFixture {
protected:
    void SetUp() override {
        ProgramFixture::SetUp();
        ASSERT_TRUE(root.isValid());
        filesFolder = root.path() + QStringLiteral("/DK_Files/");
        ASSERT_TRUE(QDir().mkpath(filesFolder));
        // Entries' FullPath values resolve into this folder from here on.
        gModelInstance.FilesFolder = filesFolder;
        gModel = &gModelInstance;
        form = FormImageTools;
        ASSERT_NE(form, nullptr);
    }

    // A picture already in the attachment folder, as an entry of a photo list.
    P_DocFile Stored(const QString& storedName, const QImage& image) {
        EXPECT_TRUE(image.save(filesFolder + storedName));
        P_DocFile file;
        file.StoredName = storedName;
        return file;
    }

    // Writes text under a picture's name, so the entry exists but cannot be read as an image.
    P_DocFile StoredGarbage(const QString& storedName) {
        QFile file(filesFolder + storedName);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("not a picture");
        P_DocFile entry;
        entry.StoredName = storedName;
        return entry;
    }

    // A picture outside the archive, as the user picks one.
    QString Source(const QString& name, const QImage& image) {
        const QString path = root.path() + QLatin1Char('/') + name;
        EXPECT_TRUE(image.save(path));
        return path;
    }

    // The width the test expects for a thumbnail cell: the list box's width less 40.
    int CellWidth() const { return form->ScrollBox2->width() - 40; }

    QTemporaryDir root;
    QString filesFolder;
    TFormImageTools* form = nullptr;
};

TEST_F(ImageTools, ThumbnailListSelectsTheCellHitAndKeepsTheSelectionInGaps) {
    P_DocFiles files;
    files.Add(Stored(QStringLiteral("a.png"), Plain(400, 300, kRed)));
    files.Add(Stored(QStringLiteral("b.png"), Plain(300, 600, kBlue)));
    files.Add(StoredGarbage(QStringLiteral("c.jpg")));
    files.Add(Stored(QStringLiteral("d.png"), Plain(64, 48, kGreen)));

    // A click at (30, 30) with a rebuild lands in the first cell; the selection rectangle reaches
    // 6 pixels beyond the cell, which starts at x 10 and is cw wide.
    EXPECT_EQ(form->RenderThumbnailList(files, 30, 30, true), 0);
    const int cw = CellWidth();
    EXPECT_EQ(form->SelectionRect, (PixelRect{4, 1, 10 + cw + 6, 159}));
    // The form keeps a pointer to the caller's list, not a copy.
    EXPECT_EQ(form->Files, &files);

    // Each image's own size is recorded; an unreadable file has none.
    const std::pair<int, int> sizes[] = {{400, 300}, {300, 600}, {0, 0}, {64, 48}};
    for (int i = 0; i < files.Count(); ++i) {
        EXPECT_EQ(files.Item(i)->ImageWidth, sizes[i].first) << i;
        EXPECT_EQ(files.Item(i)->ImageHeight, sizes[i].second) << i;
    }

    // Four cells of 160 with gaps of 10: taller than the box, so the list
    // leaves room for a scroll bar.
    ASSERT_TRUE(form->ListBitmap);
    // Four cells plus five gaps give 4 * 160 + 5 * 10 = 690 rows.
    EXPECT_EQ(form->ListBitmap->height(), 4 * 160 + 5 * 10);
    EXPECT_EQ(form->PaintBoxImage->height(), 4 * 160 + 5 * 10);
    EXPECT_EQ(form->ListBitmap->width(), form->PaintBoxImage->width());
    EXPECT_EQ(form->ListBitmap->width(), form->ScrollBox2->width() - form->ScrollBar1->width());
    EXPECT_TRUE(PixelNear(*form->ListBitmap, 10 + cw / 2, 80, kRed));
    EXPECT_TRUE(PixelNear(*form->ListBitmap, 10 + cw / 2, 170 + 80, kBlue));
    EXPECT_TRUE(PixelNear(*form->ListBitmap, 10 + cw / 2, 3 * 170 + 80, kGreen));
    EXPECT_TRUE(PixelNear(*form->ListBitmap, 10 + cw / 2, 160, kWhite));  // the gap

    struct Click {
        const char* what;
        int x, y;
        int selected;
    };
    // The cases run in order and depend on each other: a click in a gap, left of the cells, on the
    // right edge or below the list keeps whatever the previous case selected.
    const Click clicks[] = {
        {"second cell", 100, 175, 1},
        {"gap below the second cell", 100, 330, 1},
        {"left of the cells", 5, 400, 1},
        {"third cell's top row", 10, 345, 2},
        {"right edge, exclusive", 10 + cw, 100, 2},
        {"first cell's last column", 10 + cw - 1, 154, 0},
        {"below the list", 100, 2000, 0},
    };
    for (const Click& c : clicks) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(form->RenderThumbnailList(files, c.x, c.y, false), c.selected);
        // The selection rectangle moves by 170 rows per index, one cell plus one gap.
        EXPECT_EQ(form->SelectionRect, (PixelRect{4, 1 + 170 * c.selected, 16 + cw, 159 + 170 * c.selected}));
    }

    // A click on the paint box goes through the same hit test.
    QTest::mouseClick(form->PaintBoxImage, Qt::LeftButton, {}, QPoint(50, 3 * 170 + 20));
    EXPECT_EQ(form->SelectedIndex, 3);
}

TEST_F(ImageTools, EmptyListHasNoSelectionAndNothingToRemove) {
    P_DocFiles files;
    files.Add(Stored(QStringLiteral("a.png"), Plain(40, 30, kRed)));
    // A non-empty list is rendered first so the empty call has to replace it.
    ASSERT_EQ(form->RenderThumbnailList(files, 30, 30, true), 0);

    P_DocFiles empty;
    // An empty list returns -1 and leaves a bitmap of one 10-row gap, all white, sampled here
    // every seventh column.
    EXPECT_EQ(form->RenderThumbnailList(empty, 30, 30, true), -1);
    ASSERT_TRUE(form->ListBitmap);
    EXPECT_EQ(form->ListBitmap->height(), 10);
    const QImage shown = form->PaintBoxImage->grab().toImage();
    ASSERT_EQ(shown.height(), 10);
    for (int x = 0; x < shown.width(); x += 7)
        for (int y = 0; y < shown.height(); ++y) ASSERT_EQ(shown.pixel(x, y), kWhite) << x << ", " << y;

    // With nothing selected, removal asks no question and marks nothing changed.
    form->SpeedButton2->click();
    EXPECT_TRUE(Scripted->Questions().isEmpty());
    EXPECT_FALSE(form->Changed);
}

TEST_F(ImageTools, StripCellsAndHitTest) {
    P_DocFiles files;
    files.Add(Stored(QStringLiteral("a.png"), Plain(400, 300, kRed)));
    files.Add(Stored(QStringLiteral("b.png"), Plain(300, 400, kBlue)));
    files.Add(StoredGarbage(QStringLiteral("c.jpg")));
    QWidget control;
    control.resize(50, 150);

    // Without a selection, RenderStrip returns -1 and widens the control to three cells of 150
    // plus four gaps of 20, 530 pixels.
    EXPECT_EQ(form->RenderStrip(&control, 150, files, true), -1);
    EXPECT_EQ(control.width(), 3 * 150 + 4 * 20);
    ASSERT_TRUE(form->StripBitmap);
    EXPECT_EQ(form->StripBitmap->size(), QSize(530, 150));
    // Cell i starts at x = 20 + 170 * i, so its middle is at 95, 265 and so on, and x 180 falls in
    // a gap.
    EXPECT_TRUE(PixelNear(*form->StripBitmap, 20 + 75, 75, kRed));
    EXPECT_TRUE(PixelNear(*form->StripBitmap, 190 + 75, 75, kBlue));
    EXPECT_TRUE(PixelNear(*form->StripBitmap, 180, 75, kWhite));  // between cells

    // Every ThumbRect is preset to a known value so the checks below show that HitTestStrip
    // rewrites it.
    const PixelRect untouched{1, 2, 3, 4};
    for (P_DocFile& file : files.Items) file.ThumbRect = untouched;
    struct Hit {
        const char* what;
        int x, y;
        int index;
    };
    // Cells take columns 20 to 169 and rows 5 to 144 inclusive; anything outside those, in a gap
    // or past x 529, hits nothing.
    const Hit hits[] = {
        {"first cell's top left", 20, 5, 0},
        {"first cell's bottom right", 169, 144, 0},
        {"gap after the first cell", 170, 50, -1},
        {"gap's last column", 189, 50, -1},
        {"second cell", 190, 50, 1},
        {"above the cells", 100, 4, -1},
        {"below the cells", 100, 145, -1},
        {"third cell", 400, 100, 2},
        {"past the strip", 530, 50, -1},
    };
    for (const Hit& h : hits) {
        SCOPED_TRACE(h.what);
        EXPECT_EQ(form->HitTestStrip(150, files, h.x, h.y), h.index);
    }
    // Each rectangle is its cell widened by 6 pixels on both sides, with rows 1 to 149.
    EXPECT_EQ(files.Item(0)->ThumbRect, (PixelRect{14, 1, 176, 149}));
    EXPECT_EQ(files.Item(1)->ThumbRect, (PixelRect{184, 1, 346, 149}));
    EXPECT_EQ(files.Item(2)->ThumbRect, (PixelRect{354, 1, 516, 149}));

    // Without rebuilding nothing is drawn again.
    const QImage before = *form->StripBitmap;
    files.Delete(0);
    // With no rebuild the old bitmap and width stay, even though the list now holds two files.
    form->RenderStrip(&control, 150, files, false);
    EXPECT_EQ(*form->StripBitmap, before);
    EXPECT_EQ(control.width(), 530);
}

TEST_F(ImageTools, PreviewIsRenderedOncePerFile) {
    const P_DocFile photo = Stored(QStringLiteral("a.png"), Plain(160, 120, kRed));
    const QString path = photo.FullPath();
    PaintBox box(QStringLiteral("box"));
    box.resize(200, 150);
    QString shownPath = path;
    // The preview is drawn from the box's paint signal, so each grab runs DrawPreview once.
    QObject::connect(&box, &PaintBox::paint, [&] { form->DrawPreview(&box, 10, shownPath, kPreviewBackground, true); });
    const auto centre = [&box] { return box.grab().toImage().pixel(100, 75); };

    EXPECT_TRUE(ColoursNear(centre(), kRed, 16));
    // The first grab draws red without recording the file name; the second records it, and from
    // then on the picture is cached.
    EXPECT_EQ(form->PreviewFileName, QString());  // the first render stores no name
    EXPECT_TRUE(ColoursNear(centre(), kRed, 16));
    EXPECT_EQ(form->PreviewFileName, path);

    // The file changes behind the cache's back: only the cached picture is shown.
    ASSERT_TRUE(Plain(160, 120, kBlue).save(path, "PNG"));
    EXPECT_TRUE(ColoursNear(centre(), kRed, 16));
    // Clearing the name is what forces the file to be read again.
    form->PreviewFileName.clear();
    EXPECT_TRUE(ColoursNear(centre(), kBlue, 16));

    // An empty path draws the placeholder on every call, at the box's size.
    shownPath.clear();
    EXPECT_EQ(centre(), kWhite);
    box.resize(260, 180);
    box.grab();
    // The placeholder bitmap follows the box's new size.
    EXPECT_EQ(form->PreviewBitmap->size(), QSize(260, 180));

    // Called outside painting it keeps the cache and asks for a repaint.
    form->DrawPreview(&box, 10, path, kPreviewBackground, true);
    EXPECT_EQ(form->PreviewFileName, path);
    EXPECT_EQ(form->PreviewBitmap->size(), QSize(260, 180));
}

TEST_F(ImageTools, DialogAddsSelectsAndRemovesPhotos) {
    P_DocFiles photos;
    photos.Add(Stored(QStringLiteral("{A}.png"), Plain(400, 300, kRed)));
    const QString first = Source(QStringLiteral("zdjęcie pierwsze.png"), Plain(300, 200, kBlue));
    const QString second = Source(QStringLiteral("skan.PNG"), Plain(200, 300, kGreen));
    Scripted->files.push_back({first, second});
    // The file queue answers the one add with both pictures; the answers give 2 to the first
    // removal question (No) and 1 to the second (Yes).
    Scripted->answers = {2, 1};

    form->Changed = false;
    form->RenderThumbnailList(photos, 30, 30, true);
    Scripted->OnModal<TFormImageTools>([&](TFormImageTools& dialog) {
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Zdjęcia - edycja"));
        // Adding both files marks the list changed and leaves the selection on the first photo.
        dialog.SpeedButton1->click();
        ASSERT_EQ(photos.Count(), 3);
        EXPECT_TRUE(dialog.Changed);
        EXPECT_EQ(dialog.SelectedIndex, 0);

        // The selected photo is the one previewed.
        QCoreApplication::processEvents();
        const QImage preview = dialog.PaintBoxPodglad->grab().toImage();
        EXPECT_TRUE(PixelNear(preview, preview.width() / 2, 40, kRed));
        // A click 60 rows into the third cell selects it, and the preview follows with the green
        // picture.
        QTest::mouseClick(dialog.PaintBoxImage, Qt::LeftButton, {}, QPoint(60, 2 * 170 + 60));
        EXPECT_EQ(dialog.SelectedIndex, 2);
        const QImage next = dialog.PaintBoxPodglad->grab().toImage();
        EXPECT_TRUE(PixelNear(next, next.width() / 2, 40, kGreen));

        dialog.SpeedButton2->click();  // answered No
        EXPECT_EQ(photos.Count(), 3);
        dialog.SpeedButton2->click();  // answered Yes
        EXPECT_EQ(photos.Count(), 2);
        EXPECT_EQ(dialog.SelectedIndex, 0);
    });
    EXPECT_EQ(ui().RunModal(form), kModalClose);

    EXPECT_EQ(Scripted->Questions(), QStringList({QStringLiteral("Czy usunąć zaznaczoną pozycje?"),
                                                  QStringLiteral("Czy usunąć zaznaczoną pozycje?")}));
    EXPECT_EQ(photos.Item(0)->StoredName, QStringLiteral("{A}.png"));
    const P_DocFile& added = *photos.Item(1);
    // The display name is the source file name without its extension, the date is empty, and the
    // copy gets a brace-wrapped name that keeps the extension.
    EXPECT_EQ(added.DisplayName, QStringLiteral("zdjęcie pierwsze"));
    EXPECT_EQ(added.DateText, QString());
    EXPECT_TRUE(added.StoredName.startsWith(QLatin1Char('{')) && added.StoredName.endsWith(QStringLiteral("}.png")))
        << added.StoredName.toStdString();
    EXPECT_TRUE(QFile::exists(added.FullPath()));
    // The removed photo's copy stays in the attachment folder.
    EXPECT_EQ(QDir(filesFolder)
                  .entryList({QStringLiteral("*.PNG"), QStringLiteral("*.png")}, QDir::Files, QDir::NoSort)
                  .size(),
              3);
    // Any dialog the script did not expect would be counted here.
    EXPECT_EQ(Scripted->unexpected, 0);
}

TEST_F(ImageTools, CancelledAddChangesNothing) {
    P_DocFiles photos;
    photos.Add(Stored(QStringLiteral("a.png"), Plain(40, 30, kRed)));
    form->Changed = false;
    form->RenderThumbnailList(photos, 30, 30, true);
    // An empty file list stands for a cancelled dialog: nothing is added and the list is not
    // marked changed.
    Scripted->files.push_back({});
    form->SpeedButton1->click();
    EXPECT_EQ(photos.Count(), 1);
    EXPECT_FALSE(form->Changed);
}

TEST_F(ImageTools, PreviewPanelKeepsTheImageProportionsAndTheWheelScrollsWhatIsUnderIt) {
    P_DocFiles photos;
    photos.Add(Stored(QStringLiteral("tall.png"), Plain(200, 800, kRed)));
    photos.Add(Stored(QStringLiteral("wide.png"), Plain(400, 300, kBlue)));
    photos.Add(StoredGarbage(QStringLiteral("broken.jpg")));
    photos.Add(Stored(QStringLiteral("d.png"), Plain(40, 30, kGreen)));
    form->RenderThumbnailList(photos, 30, 30, true);

    Scripted->OnModal<TFormImageTools>([&](TFormImageTools& dialog) {
        QCoreApplication::processEvents();
        const int boxWidth = dialog.ScrollBoxPanelZdjecie->width();
        const int boxHeight = dialog.ScrollBoxPanelZdjecie->height();
        const int bar = dialog.ScrollBar1->width();
        struct Case {
            const char* what;
            int index;
            QSize panel;
        };
        // A picture taller than the box leaves room for the scroll bar and keeps its proportions
        // (200 by 800 is four times as tall as it is wide); one that fits takes the full width; an
        // unreadable one fills the whole box.
        const Case cases[] = {
            {"taller than the box: room for a scroll bar", 0, {boxWidth - bar, 800 * (boxWidth - bar) / 200}},
            {"fits: the full width", 1, {boxWidth, 300 * boxWidth / 400}},
            {"unreadable: the whole box", 2, {boxWidth, boxHeight}},
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(c.what);
            // Each case selects its photo by clicking 30 rows into the photo's cell.
            dialog.RenderThumbnailList(photos, 30, 30 + 170 * c.index, false);
            EXPECT_EQ(dialog.AdvPanelWidokZdjecia->size(), c.panel);
        }

        // Selecting the tall photo makes the preview scrollable; both bars need room for more than
        // 20.
        dialog.RenderThumbnailList(photos, 30, 30, false);
        QCoreApplication::processEvents();
        QScrollBar* previewBar = dialog.ScrollBoxPanelZdjecie->verticalScrollBar();
        QScrollBar* listBar = dialog.ScrollBox2->verticalScrollBar();
        ASSERT_GT(previewBar->maximum(), 20);
        ASSERT_GT(listBar->maximum(), 20);

        const auto turn = [](QWidget* target, QPoint at, int delta) {
            QWheelEvent event(at, target->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton, Qt::NoModifier,
                              Qt::NoScrollPhase, false);
            QApplication::sendEvent(target, &event);
        };
        // One notch down scrolls only the box under the pointer, by 10.
        turn(dialog.ScrollBoxPanelZdjecie->viewport(), QPoint(50, 50), -120);
        EXPECT_EQ(previewBar->value(), 10);
        EXPECT_EQ(listBar->value(), 0);
        turn(dialog.ScrollBox2->viewport(), QPoint(50, 50), -120);
        turn(dialog.ScrollBox2->viewport(), QPoint(50, 50), -120);
        EXPECT_EQ(listBar->value(), 20);
        EXPECT_EQ(previewBar->value(), 10);
        // Over the thumbnails themselves, the wheel still scrolls the list.
        turn(dialog.PaintBoxImage, QPoint(50, 50), 120);  // over the thumbnails themselves
        EXPECT_EQ(listBar->value(), 10);

        // The form routes wheel turns by position: a point on the left scrolls the preview, one
        // near the right edge scrolls the list.
        dialog.FormMouseWheelUp(QPoint(100, 100));
        dialog.FormMouseWheelUp(QPoint(100, 100));
        EXPECT_EQ(previewBar->value(), 0);
        dialog.FormMouseWheelDown(QPoint(dialog.width() - 50, 100));
        EXPECT_EQ(listBar->value(), 20);

        // A resize renders the preview again at its new size.
        dialog.PaintBoxPodglad->grab();
        dialog.PaintBoxPodglad->grab();
        const QSize before = dialog.PreviewBitmap->size();
        ASSERT_FALSE(dialog.PreviewFileName.isEmpty());
        // A resize forgets the cached file, so the next paint draws again at the new size; the
        // preview box's width becomes 900 - 257 - 20 = 623.
        dialog.resize(900, 640);
        EXPECT_TRUE(dialog.PreviewFileName.isEmpty());
        QCoreApplication::processEvents();
        EXPECT_EQ(dialog.ScrollBoxPanelZdjecie->width(), 900 - 257 - 20);
        dialog.PaintBoxPodglad->grab();
        EXPECT_NE(dialog.PreviewBitmap->size(), before);
        EXPECT_EQ(dialog.PreviewBitmap->size(), dialog.PaintBoxPodglad->size());
    });
    ui().RunModal(form);
}

TEST_F(ImageTools, PictureDialogsPickOneOrSeveralExistingFiles) {
    const QStringList two{QStringLiteral("/x/a.jpg"), QStringLiteral("/x/b.png")};
    // Three scripted answers: two files for the many-file dialog, none (cancelled), then one file
    // for the single-file dialog.
    Scripted->files = {two, {}, {QStringLiteral("/x/c.gif")}};

    ASSERT_TRUE(form->OpenPictureDialog.Execute());
    // The many-file dialog fills Files and also sets FileName to the first of them.
    EXPECT_EQ(form->OpenPictureDialog.Files, two);
    EXPECT_EQ(form->OpenPictureDialog.FileName, two.first());
    // A cancelled single pick returns false and leaves FileName empty.
    EXPECT_FALSE(form->OpenPictureDialogSingle.Execute());
    EXPECT_EQ(form->OpenPictureDialogSingle.FileName, QString());
    ASSERT_TRUE(form->OpenPictureDialogSingle.Execute());
    EXPECT_EQ(form->OpenPictureDialogSingle.FileName, QStringLiteral("/x/c.gif"));

    // Each Execute shows one dialog, recorded with its kind.
    ASSERT_EQ(Scripted->shown.size(), 3u);
    EXPECT_EQ(Scripted->shown[0].kind, QStringLiteral("open-many"));
    EXPECT_EQ(Scripted->shown[1].kind, QStringLiteral("open"));
}

}  // namespace
