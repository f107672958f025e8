/*
 * Drives the document editor's scans and photos tab: adding pictures, choosing them on the
 * thumbnail strip by mouse and keyboard, removing them, setting and clearing the main photo, the
 * picture viewer, how pictures are drawn, wheel scrolling, and what a save writes to the database.
 * Edit opens the document, clears Saved and runs the editor modally, with the photos tab shown and
 * events processed before the handler. StoredPhoto saves a solid-colour picture into FilesFolder,
 * and CellCentre places points on the strip through the StripCell and StripHeight geometry the
 * editor's markers also match. Drawn results are checked by grabbing a paint box and comparing
 * pixels with ColoursNear within a tolerance.
 */
#include "windows/dokarium_item_form.h"

#include "data/document.h"
#include "output/thumbnail_geometry.h"
#include "support/gui/archive_program_fixture.h"
#include "support/gui/window_keys.h"
#include "support/sqlite_file.h"
#include "support/test_images.h"
#include "windows/controls/paint_box.h"
#include "windows/form_image_tools.h"

#include <QApplication>
#include <QFile>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>
#include <QWheelEvent>

#include <gtest/gtest.h>

namespace {

using Form = TDokariumItemForm;

// Opaque solid colours, one per picture, so a pixel sampled from a cell shows which picture was
// drawn there.
constexpr QRgb kRed = 0xFFFF0000;
constexpr QRgb kGreen = 0xFF00FF00;
constexpr QRgb kBlue = 0xFF0000FF;
// The question asked before a removal, compared with the questions the script recorded.
const QString kRemoveQuestion = QStringLiteral("Czy usunąć zaznaczoną pozycje?");

class EditorPhotosTest : public ArchiveProgramFixture {
protected:
    // The main window's protocol with the photos tab showing: open, run
    // modally with the handler acting on the editor.
    void Edit(_DA_Item& document, std::function<void(Form&)> handler) {
        DokariumItemForm->OpenDocument(&document);
        DokariumItemForm->Saved = false;
        Scripted->OnModal<Form>([handler = std::move(handler)](Form& form) {
            form.PageControl1->setCurrentWidget(form.TabSheetSkanyZdjecia);
            QCoreApplication::processEvents();
            handler(form);
        });
        ui().RunModal(DokariumItemForm);
    }

    // A photo already in the attachment folder.
    P_DocFile StoredPhoto(const QString& storedName, QRgb colour) {
        // A 120 by 90 picture filled with one colour is written into the attachment folder; its
        // display name is its stored name.
        QImage image(120, 90, QImage::Format_RGB32);
        image.fill(colour);
        EXPECT_TRUE(image.save(FilesFolder + storedName));
        P_DocFile photo;
        photo.StoredName = storedName;
        photo.DisplayName = storedName;
        return photo;
    }

    static QPoint CellCentre(const Form& form, int index) {
        const PixelRect cell = StripCell(index, form.StripHeight());
        // The centre is found by integer halving; for example, a cell from 20 to 100 gives x = 60.
        return QPoint((cell.left + cell.right) / 2, (cell.top + cell.bottom) / 2);
    }

    static std::vector<bool> Selection(const Form& form) {
        std::vector<bool> flags;
        for (const P_DocFile& photo : form.Photos.Items) flags.push_back(photo.Selected);
        return flags;
    }

    // Each of the four buttons must match its flag exactly, on or off, while SpeedButton13 and
    // SpeedButton1 must be enabled in every state.
    static bool ButtonsEnabled(const Form& form, bool remove, bool main, bool pdf, bool viewer) {
        return form.SpeedButtonZdjUsun->isEnabled() == remove && form.SpeedButtonZdjGlowne->isEnabled() == main &&
               form.SpeedButtonPdf->isEnabled() == pdf && form.SpeedButtonPodglad->isEnabled() == viewer &&
               form.SpeedButton13->isEnabled() && form.SpeedButton1->isEnabled();
    }
};

TEST_F(EditorPhotosTest, AddingThreePicturesSelectsTheFirstAndDrawsTheStrip) {
    _DA_Item document;
    // The third picture's upper-case .PNG extension is still taken as a picture.
    Scripted->files.push_back({SourcePicture("pierwsze.png", kRed), SourcePicture("drugie.jpg", kGreen),
                               SourcePicture("trzecie.PNG", kBlue)});
    Scripted->answers.push_back(2);  // closed without saving the changes
    Edit(document, [&](Form& form) {
        EXPECT_TRUE(ButtonsEnabled(form, false, false, false, false));
        form.SpeedButton13->click();
        ASSERT_EQ(form.Photos.Count(), 3);
        // Only the first picture added is selected, which turns every photo button on, including
        // SpeedButtonZdjGlowne, which the other tests show needs exactly one selected photo.
        EXPECT_EQ(Selection(form), (std::vector<bool>{true, false, false}));
        EXPECT_TRUE(ButtonsEnabled(form, true, true, true, true));
        EXPECT_EQ(form.PageControl1->tabText(2), "Skany i zdjęcia (3)");
        EXPECT_TRUE(form.ButtonZapisz->isEnabled());  // modified
        // The display name drops the extension, and a photo added this way has no date.
        EXPECT_EQ(form.Photos.Item(0)->DisplayName, "pierwsze");
        EXPECT_EQ(form.Photos.Item(2)->DateText, "");
        EXPECT_TRUE(QFile::exists(form.Photos.Item(2)->FullPath()));

        const int h = form.StripHeight();
        // A strip taller than 20 pixels leaves room inside each cell for the centre samples below.
        ASSERT_GT(h, 20);
        EXPECT_EQ(form.PaintBoxImage->width(), StripWidth(3, h));
        // The strip's bitmap is held by FormImageTools and must exist before the strip is grabbed.
        ASSERT_TRUE(FormImageTools->StripBitmap);
        const QImage strip = form.PaintBoxImage->grab().toImage();
        const QRgb colours[] = {kRed, kGreen, kBlue};
        for (int i = 0; i < 3; ++i) {
            const QPoint centre = CellCentre(form, i);
            // A tolerance of 40 lets the sampled pixel differ from the source colour through
            // scaling and through JPEG compression of the green picture.
            EXPECT_TRUE(ColoursNear(strip.pixel(centre), colours[i], 40)) << i;
        }
    });
    // The first window shown is the editor's own modal run, and the second is the dialog that
    // opens many files.
    EXPECT_EQ(Scripted->shown.front().kind, "modal");
    EXPECT_EQ(Scripted->shown[1].kind, "open-many");
}

TEST_F(EditorPhotosTest, ClicksOnTheStripAndBesideItSelect) {
    _DA_Item document;
    document.Photos.Add(StoredPhoto("{1}.png", kRed));
    document.Photos.Add(StoredPhoto("{2}.png", kGreen));
    Edit(document, [&](Form& form) {
        const int h = form.StripHeight();
        // gap lies 10 pixels left of the second cell, between the two cells at mid height; beside
        // lies 10 pixels right of the strip, still inside the scroll area's viewport, as the
        // assertion checks.
        const QPoint gap(StripCell(1, h).left - 10, h / 2);
        const QPoint beside(form.PaintBoxImage->width() + 10, 20);
        ASSERT_LT(beside.x(), form.ScrollBox2->viewport()->width());

        struct Step {
            const char* what;
            QWidget* target;
            QPoint point;
            Qt::KeyboardModifiers keys;
            std::vector<bool> selection;
        };
        // Ctrl+click toggles the photo clicked and leaves the selection alone in a gap or beside
        // the strip; a plain click selects only the photo clicked, or clears the selection when it
        // lands on no photo.
        const Step steps[] = {
            {"click on the first", form.PaintBoxImage, CellCentre(form, 0), {}, {true, false}},
            {"Ctrl+click on the second", form.PaintBoxImage, CellCentre(form, 1), Qt::ControlModifier, {true, true}},
            {"Ctrl+click in a gap", form.PaintBoxImage, gap, Qt::ControlModifier, {true, true}},
            {"Ctrl+click beside the strip", form.ScrollBox2->viewport(), beside, Qt::ControlModifier, {true, true}},
            {"Ctrl+click on a selected one",
             form.PaintBoxImage,
             CellCentre(form, 0),
             Qt::ControlModifier,
             {false, true}},
            {"click on the first again", form.PaintBoxImage, CellCentre(form, 0), {}, {true, false}},
            {"click in a gap", form.PaintBoxImage, gap, {}, {false, false}},
            {"click on the second", form.PaintBoxImage, CellCentre(form, 1), {}, {false, true}},
            {"click beside the strip", form.ScrollBox2->viewport(), beside, {}, {false, false}},
        };
        for (const Step& step : steps) {
            SCOPED_TRACE(step.what);
            QTest::mouseClick(step.target, Qt::LeftButton, step.keys, step.point);
            EXPECT_EQ(Selection(form), step.selection);
            const int selected = std::count(step.selection.begin(), step.selection.end(), true);
            // Removing and the PDF button need at least one selected photo, setting the main photo
            // needs exactly one, and the viewer button is on even with none selected.
            EXPECT_TRUE(ButtonsEnabled(form, selected >= 1, selected == 1, selected >= 1, true));
        }

        // The marker of a selected photo is drawn around its cell.
        QTest::mouseClick(form.PaintBoxImage, Qt::LeftButton, {}, CellCentre(form, 1));
        // A click stores the selection marker's rectangle, SelectionAround the cell, in the
        // photo's ThumbRect.
        EXPECT_EQ(form.Photos.Item(1)->ThumbRect, SelectionAround(StripCell(1, h)));
        const QImage strip = form.PaintBoxImage->grab().toImage();
        const int y = h / 2;
        // Two pixels inside the marker's left edge must not be white, while four pixels left of
        // the first cell must be exactly the white background.
        const int rim = form.Photos.Item(1)->ThumbRect.left + 2;
        EXPECT_FALSE(ColoursNear(strip.pixel(rim, y), 0xFFFFFFFF, 20));
        EXPECT_TRUE(ColoursNear(strip.pixel(StripCell(0, h).left - 4, y), 0xFFFFFFFF, 0));
    });
}

TEST_F(EditorPhotosTest, RemovingTheMainPhotoEmptiesItAndKeepsTheFile) {
    _DA_Item document;
    document.Photos.Add(StoredPhoto("{1}.png", kRed));
    document.Photos.Add(StoredPhoto("{2}.png", kGreen));
    document.Photos.Add(StoredPhoto("{3}.png", kBlue));
    // The second photo is the record's main photo.
    document.SetPhoto("{2}.png");
    Scripted->answers = {2, 1, 2};  // the last: no saving when the editor closes
    Edit(document, [&](Form& form) {
        EXPECT_TRUE(form.SpeedButtonUsunZdjecie->isVisible());
        // Photos 1 and 2 are selected; photo 1, the first selected, is the main photo and is the
        // only one removed.
        QTest::mouseClick(form.PaintBoxImage, Qt::LeftButton, {}, CellCentre(form, 1));
        QTest::mouseClick(form.PaintBoxImage, Qt::LeftButton, Qt::ControlModifier, CellCentre(form, 2));
        form.SpeedButtonZdjUsun->click();  // No
        EXPECT_EQ(form.Photos.Count(), 3);
        form.SpeedButtonZdjUsun->click();  // Yes: only the first selected goes
        ASSERT_EQ(form.Photos.Count(), 2);
        // After the removal, {3}.png has moved up to index 1.
        EXPECT_EQ(form.Photos.Item(1)->StoredName, "{3}.png");
        // Removing the main photo's entry empties MainPhoto and hides the button that clears it.
        EXPECT_EQ(form.MainPhoto, "");
        EXPECT_FALSE(form.SpeedButtonUsunZdjecie->isVisible());
        EXPECT_EQ(form.PageControl1->tabText(2), "Skany i zdjęcia (2)");
        // The file stays in the attachment folder.
        EXPECT_TRUE(QFile::exists(FilesFolder + "{2}.png"));

        // Nothing selected any more after the strip was drawn anew: nothing to remove.
        form.Photos.ClearSelection();
        // UsunZdjecie with no photo selected removes nothing.
        form.UsunZdjecie();
        EXPECT_EQ(form.Photos.Count(), 2);
    });
    EXPECT_EQ(Scripted->Questions().mid(0, 2), QStringList({kRemoveQuestion, kRemoveQuestion}));
    EXPECT_EQ(document.GetPhoto(), "{2}.png");  // the record is untouched without a save
}

TEST_F(EditorPhotosTest, MainPhotoIsInsertedSetAndRemoved) {
    _DA_Item document;
    document.Photos.Add(StoredPhoto("{1}.png", kRed));
    // A blue picture of 90 by 120 pixels, queued for the main photo button.
    Scripted->files.push_back({SourcePicture("glowne.png", kBlue, 90, 120)});
    Scripted->answers.push_back(2);  // closed without saving the changes
    Edit(document, [&](Form& form) {
        EXPECT_FALSE(form.SpeedButtonUsunZdjecie->isVisible());
        form.SpeedButton6->click();
        ASSERT_EQ(form.Photos.Count(), 2);
        // The inserted picture is appended to the photos, made the main photo and left unselected.
        EXPECT_EQ(form.MainPhoto, form.Photos.Item(1)->StoredName);
        EXPECT_EQ(form.Photos.Item(1)->DisplayName, "glowne");
        EXPECT_FALSE(form.Photos.Item(1)->Selected);
        EXPECT_EQ(form.PageControl1->tabText(2), "Skany i zdjęcia (2)");
        EXPECT_TRUE(form.SpeedButtonUsunZdjecie->isVisible());
        const QImage preview = form.PaintBoxGlowneZdjecie->grab().toImage();
        // A point inside the preview shows the blue picture.
        EXPECT_TRUE(ColoursNear(preview.pixel(preview.width() / 2, preview.height() / 3), kBlue, 40));

        QTest::mouseClick(form.PaintBoxImage, Qt::LeftButton, {}, CellCentre(form, 0));
        // With photo 0 alone selected, SpeedButtonZdjGlowne makes it the main photo.
        form.SpeedButtonZdjGlowne->click();
        EXPECT_EQ(form.MainPhoto, "{1}.png");

        // Clearing the main photo keeps its entry among the photos, and the preview falls back to
        // a white placeholder.
        form.SpeedButtonUsunZdjecie->click();
        EXPECT_EQ(form.MainPhoto, "");
        EXPECT_EQ(form.Photos.Count(), 2);
        EXPECT_FALSE(form.SpeedButtonUsunZdjecie->isVisible());
        const QImage empty = form.PaintBoxGlowneZdjecie->grab().toImage();
        EXPECT_EQ(empty.pixel(empty.width() / 2, empty.height() / 2), 0xFFFFFFFF);  // the placeholder
        // Each change of the main photo counts as a modification, so saving is enabled.
        EXPECT_TRUE(form.ButtonZapisz->isEnabled());
    });
}

TEST_F(EditorPhotosTest, APhotoWhoseStoredNameLeavesTheAttachmentFolderIsNeverRead) {
    // A crafted attachment list names a picture outside the folder.
    SourcePicture("obcy.png", kRed);
    _DA_Item document;
    P_DocFile crafted;
    // A relative name that climbs out of the attachment folder to a real red picture.
    crafted.StoredName = "../zrodla/obcy.png";
    document.Photos.Add(crafted);
    document.Photo = crafted.StoredName;
    Edit(document, [&](Form& form) {
        const QImage strip = form.PaintBoxImage->grab().toImage();
        // Neither the strip cell nor the main photo preview shows red, and FullPath gives an empty
        // path for such a name.
        EXPECT_FALSE(ColoursNear(strip.pixel(CellCentre(form, 0)), kRed, 40));
        const QImage preview = form.PaintBoxGlowneZdjecie->grab().toImage();
        EXPECT_FALSE(ColoursNear(preview.pixel(preview.width() / 2, preview.height() / 3), kRed, 40));
        EXPECT_EQ(form.Photos.Item(0)->FullPath(), "");
    });
}

TEST_F(EditorPhotosTest, TheViewerEditsTheWorkingListInPlace) {
    _DA_Item document;
    document.Photos.Add(StoredPhoto("{1}.png", kRed));
    Scripted->files.push_back({SourcePicture("nowe.png", kGreen)});
    Scripted->answers = {2};  // no saving when the editor closes
    Edit(document, [&](Form& form) {
        QTest::mouseClick(form.PaintBoxImage, Qt::LeftButton, {}, CellCentre(form, 0));
        // Selecting a photo alone does not mark the document modified.
        EXPECT_FALSE(form.ButtonZapisz->isEnabled());
        // The viewer's SpeedButton1 takes the queued nowe.png, and the viewer works on the
        // editor's own photo list; after it closes, the editor has two photos, none selected, an
        // updated tab count, an enabled save and a strip two cells wide.
        Scripted->OnModal<TFormImageTools>([](TFormImageTools& viewer) { viewer.SpeedButton1->click(); });
        form.SpeedButtonPodglad->click();
        EXPECT_EQ(form.Photos.Count(), 2);
        EXPECT_EQ(Selection(form), (std::vector<bool>{false, false}));
        EXPECT_EQ(form.PageControl1->tabText(2), "Skany i zdjęcia (2)");
        EXPECT_TRUE(form.ButtonZapisz->isEnabled());
        EXPECT_EQ(form.PaintBoxImage->width(), StripWidth(2, form.StripHeight()));
    });
    EXPECT_EQ(Scripted->unexpected, 0);
}

// A page a scan program saved in two colours (1-bit palette: white and
// blue, here in alternate pixels) is drawn small in its own colours: they
// blend into a light blue, never thresholded into speckles of blue, white
// or black.
TEST_F(EditorPhotosTest, ATwoColourScanKeepsItsColoursInTheMainPhotoTheStripAndTheViewer) {
    // The page has a white border; inside it, each row sets every second pixel blue, starting one
    // pixel later on odd rows, e.g. x = 80, 82, ... at y = 60 and x = 81, 83, ... at y = 61, so
    // half of every row is blue.
    const QRgb white = qRgb(255, 255, 255), blue = qRgb(20, 60, 200);
    QImage page(1240, 1754, QImage::Format_RGB32);
    page.fill(white);
    for (int y = 60; y < page.height() - 60; ++y)
        for (int x = 80 + y % 2; x < page.width() - 80; x += 2) page.setPixel(x, y, blue);
    P_DocFile scan;
    scan.StoredName = QStringLiteral("{skan}.png");
    // Saved as a PNG with a 1-bit palette, holding only the two colours.
    ASSERT_TRUE(WritePngOfKind(page, FilesFolder + scan.StoredName, PngKind::Palette1));
    _DA_Item document;
    document.Photos.Add(scan);
    document.Photo = scan.StoredName;

    // In the middle of the page every pixel is half-way to blue.
    const QRgb blend = qRgb((255 + 20) / 2, (255 + 60) / 2, (255 + 200) / 2);
    const auto blended = [&](const QImage& picture, const char* where) {
        SCOPED_TRACE(where);
        // ColourBounds with tolerance 60 finds the area drawn near the blend. The check then takes
        // the middle half of it in each direction and requires every pixel there to be within 30
        // of the blend, so a thresholded or speckled drawing fails.
        const QRect ink = ColourBounds(picture, blend, 60);
        ASSERT_GT(ink.width(), 20);
        ASSERT_GT(ink.height(), 20);
        const QRect middle(ink.center() - QPoint(ink.width() / 4, ink.height() / 4), ink.size() / 2);
        int off = 0;
        for (int y = middle.top(); y <= middle.bottom(); ++y)
            for (int x = middle.left(); x <= middle.right(); ++x) off += !ColoursNear(picture.pixel(x, y), blend, 30);
        EXPECT_EQ(off, 0) << "of " << middle.width() * middle.height() << " pixels";
    };
    Edit(document, [&](Form& form) {
        blended(form.PaintBoxGlowneZdjecie->grab().toImage(), "the main photo");
        const PixelRect cell = StripCell(0, form.StripHeight());
        // Only the first cell is copied out, so the strip's background and gaps stay out of the
        // bounds.
        blended(form.PaintBoxImage->grab().toImage().copy(cell.left, cell.top, cell.width(), cell.height()),
                "the strip");
        // The viewer's thumbnail list and preview are checked inside its modal run, which the
        // button below opens.
        Scripted->OnModal<TFormImageTools>([&](TFormImageTools& viewer) {
            blended(*viewer.ListBitmap, "the thumbnail list");  // without the selection's wash
            blended(viewer.ScrollBoxPanelZdjecie->viewport()->grab().toImage(), "the preview");
        });
        form.SpeedButtonPodglad->click();
    });
}

TEST_F(EditorPhotosTest, TheWheelScrollsTheStrip) {
    _DA_Item document;
    // Eight photos make the strip wider than the scroll area, so the bar has more than 20 pixels
    // to scroll.
    for (int i = 0; i < 8; ++i) document.Photos.Add(StoredPhoto(QStringLiteral("{%1}.png").arg(i), kRed));
    Edit(document, [&](Form& form) {
        QScrollBar* bar = form.ScrollBox2->horizontalScrollBar();
        ASSERT_GT(bar->maximum(), 20);
        const auto turn = [](QWidget* target, int delta) {
            QWheelEvent event(QPointF(10, 10), target->mapToGlobal(QPointF(10, 10)), QPoint(), QPoint(0, delta),
                              Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
            QApplication::sendEvent(target, &event);
        };
        // Each notch of 120 moves the bar 10 pixels: two notches down on the strip give 20, one
        // notch up on the viewport gives 10, and two calls of FormMouseWheel(120) bring it to 0,
        // the bar's minimum.
        turn(form.PaintBoxImage, -120);
        turn(form.PaintBoxImage, -120);
        EXPECT_EQ(bar->value(), 20);
        turn(form.ScrollBox2->viewport(), 120);
        EXPECT_EQ(bar->value(), 10);
        form.FormMouseWheel(120);
        form.FormMouseWheel(120);
        EXPECT_EQ(bar->value(), 0);
    });
}

// --- the strip from the keyboard ---

// Tab reaches the strip; arrows move the current photo and select as clicks
// do, Shift+arrows select from the anchor, Ctrl+arrows move without
// selecting and Ctrl+Space toggles; the current photo is framed while the
// strip has the focus and is scrolled into view.
TEST_F(EditorPhotosTest, TabReachesTheStripAndArrowsChooseThePhotos) {
    _DA_Item document;
    for (int i = 0; i < 8; ++i) document.Photos.Add(StoredPhoto(QStringLiteral("{%1}.png").arg(i), kRed));
    Edit(document, [&](Form& form) {
        EXPECT_TRUE(NamesOf(TabCycle(&form)).contains("ScrollBox2"));
        // At most 100 Tabs are pressed, so a tab order that never reaches the strip fails the
        // assertion instead of looping forever.
        for (int i = 0; i < 100 && form.focusWidget() != form.ScrollBox2; ++i) PressKeyInWindow(&form, Qt::Key_Tab);
        ASSERT_EQ(form.focusWidget(), form.ScrollBox2);
        // Taking the focus makes photo 0 current without selecting it.
        EXPECT_EQ(form.CurrentPhoto, 0);
        EXPECT_EQ(Selection(form), std::vector<bool>(8, false));

        // The frame around the current photo: drawn with the focus, gone without.
        const QRgb highlight = form.palette().color(QPalette::Active, QPalette::Highlight).rgb();
        // framed samples the column two pixels inside the marker's left edge and counts the pixels
        // in the highlight colour; more than a quarter of the marker's height counts as a frame.
        const auto framed = [&form, highlight](int index) {
            const QImage strip = form.PaintBoxImage->grab().toImage();
            const PixelRect around = SelectionAround(StripCell(index, form.StripHeight()));
            int marked = 0;
            for (int y = around.top; y < around.bottom; ++y)
                marked += ColoursNear(strip.pixel(around.left + 2, y), highlight, 30) ? 1 : 0;
            return marked > (around.bottom - around.top) / 4;
        };
        EXPECT_TRUE(framed(0));
        EXPECT_FALSE(framed(1));

        struct Step {
            const char* what;
            Qt::Key key;
            Qt::KeyboardModifiers modifiers;
            int current;
            std::vector<int> selected;
        };
        // Worked through: Right makes 1 current and the anchor. Shift+Right and Shift+Down extend
        // from the anchor to 2 and 3, and Shift+Left shrinks back to {1, 2}; Up and Down act as
        // Left and Right. Ctrl+Right twice moves to 3 and keeps {1}, and Ctrl+Space toggles 3 in
        // and out. Space selects 3 alone, End selects 7, Right stops there, and Shift+Home from 7
        // selects all eight.
        const Step steps[] = {
            {"Right", Qt::Key_Right, {}, 1, {1}},
            {"Shift+Right", Qt::Key_Right, Qt::ShiftModifier, 2, {1, 2}},
            {"Shift+Down", Qt::Key_Down, Qt::ShiftModifier, 3, {1, 2, 3}},
            {"Shift+Left", Qt::Key_Left, Qt::ShiftModifier, 2, {1, 2}},
            {"Up", Qt::Key_Up, {}, 1, {1}},
            {"Ctrl+Right", Qt::Key_Right, Qt::ControlModifier, 2, {1}},
            {"Ctrl+Right again", Qt::Key_Right, Qt::ControlModifier, 3, {1}},
            {"Ctrl+Space", Qt::Key_Space, Qt::ControlModifier, 3, {1, 3}},
            {"Ctrl+Space again", Qt::Key_Space, Qt::ControlModifier, 3, {1}},
            {"Space", Qt::Key_Space, {}, 3, {3}},
            {"End", Qt::Key_End, {}, 7, {7}},
            {"Right at the end", Qt::Key_Right, {}, 7, {7}},
            {"Shift+Home", Qt::Key_Home, Qt::ShiftModifier, 0, {0, 1, 2, 3, 4, 5, 6, 7}},
            {"Left at the start", Qt::Key_Left, {}, 0, {0}},
        };
        QScrollBar* bar = form.ScrollBox2->horizontalScrollBar();
        ASSERT_GT(bar->maximum(), 0);
        for (const Step& step : steps) {
            SCOPED_TRACE(step.what);
            PressKeyInWindow(&form, step.key, step.modifiers);
            EXPECT_EQ(form.CurrentPhoto, step.current);
            std::vector<bool> expected(8, false);
            for (int index : step.selected) expected[index] = true;
            EXPECT_EQ(Selection(form), expected);
            const int count = static_cast<int>(step.selected.size());
            EXPECT_TRUE(ButtonsEnabled(form, count >= 1, count == 1, count >= 1, true));
            // The selection markers stand where clicks would put them.
            for (int index : step.selected)
                EXPECT_EQ(form.Photos.Item(index)->ThumbRect, SelectionAround(StripCell(index, form.StripHeight())));
            // The current photo is in view.
            const PixelRect cell = StripCell(step.current, form.StripHeight());
            // The current cell lies between the bar's offset and the viewport's right edge, so the
            // keyboard scrolled it into view.
            EXPECT_GE(cell.left - bar->value(), 0);
            EXPECT_LE(cell.right - bar->value(), form.ScrollBox2->viewport()->width());
            EXPECT_TRUE(framed(step.current));
        }

        // A click makes the photo clicked the keyboard's current one.
        bar->setValue(0);
        // A click on photo 2 gives the focus to ScrollBox2 and makes 2 current, so Right then goes
        // to 3 and selects it alone.
        QTest::mouseClick(form.PaintBoxImage, Qt::LeftButton, {}, CellCentre(form, 2));
        EXPECT_EQ(form.focusWidget(), form.ScrollBox2);
        PressKeyInWindow(&form, Qt::Key_Right);
        EXPECT_EQ(form.CurrentPhoto, 3);
        EXPECT_EQ(form.Photos.FirstSelected(), 3);
        EXPECT_EQ(form.Photos.SelectedCount(), 1);

        // Leaving the strip takes the frame away.
        PressKeyInWindow(&form, Qt::Key_Tab);
        EXPECT_NE(form.focusWidget(), form.ScrollBox2);
        // Without the focus, the current photo has no frame.
        EXPECT_FALSE(framed(3));
    });
}

// Enter on the strip opens the photos' preview as "Podgląd zdjęć" does
// (not the window's default button), Delete removes as "Usuń" does, after
// the same question.
TEST_F(EditorPhotosTest, EnterOnTheStripOpensThePreviewAndDeleteRemovesAfterTheQuestion) {
    _DA_Item document;
    document.Photos.Add(StoredPhoto("{1}.png", kRed));
    document.Photos.Add(StoredPhoto("{2}.png", kGreen));
    document.Photos.Add(StoredPhoto("{3}.png", kBlue));
    Scripted->answers = {2, 1, 2};  // the last: no saving when the editor closes
    Edit(document, [&](Form& form) {
        // The strip gets the focus as Tab would give it; Right then moves from photo 0 to photo 1
        // and selects it.
        form.ScrollBox2->setFocus(Qt::TabFocusReason);
        PressKeyInWindow(&form, Qt::Key_Right);
        ASSERT_EQ(Selection(form), (std::vector<bool>{false, true, false}));

        int previews = 0;
        Scripted->OnModal<TFormImageTools>([&previews](TFormImageTools& viewer) {
            ++previews;
            // The viewer is given all three photos, not only the selected one.
            EXPECT_EQ(viewer.Files->Count(), 3);
        });
        PressKeyInWindow(&form, Qt::Key_Return);
        EXPECT_EQ(previews, 1);
        EXPECT_TRUE(form.isVisible());  // no default button was pressed
        EXPECT_EQ(form.focusWidget(), form.ScrollBox2);

        // The preview leaves nothing selected, as after the button.
        EXPECT_EQ(form.Photos.SelectedCount(), 0);
        // Space selects the current photo, still photo 1, again.
        PressKeyInWindow(&form, Qt::Key_Space);
        EXPECT_EQ(Selection(form), (std::vector<bool>{false, true, false}));
        PressKeyInWindow(&form, Qt::Key_Delete);  // No
        EXPECT_EQ(form.Photos.Count(), 3);
        PressKeyInWindow(&form, Qt::Key_Delete);  // Yes
        ASSERT_EQ(form.Photos.Count(), 2);
        EXPECT_EQ(form.Photos.Item(1)->StoredName, "{3}.png");
        EXPECT_EQ(form.PageControl1->tabText(2), "Skany i zdjęcia (2)");
        // The current index stays 1, which now holds {3}.png.
        EXPECT_EQ(form.CurrentPhoto, 1);
    });
    EXPECT_EQ(Scripted->Questions().mid(0, 2), QStringList({kRemoveQuestion, kRemoveQuestion}));
    EXPECT_EQ(Scripted->unexpected, 0);
}

TEST_F(EditorPhotosTest, SavingStoresTheAttachmentListThatReadsBackTheSame) {
    _DA_Item document;
    document.Name = "Zdjęcia";
    // Queued in order of use: two pictures for SpeedButton13, the main photo for SpeedButton6, and
    // a PDF for SpeedButtonDokDodaj.
    Scripted->files.push_back({SourcePicture("a.png", kRed), SourcePicture("b.png", kGreen)});
    Scripted->files.push_back({SourcePicture("glowne.png", kBlue)});
    Scripted->files.push_back({SourceFile("umowa.pdf")});
    Edit(document, [&](Form& form) {
        form.SpeedButton13->click();
        form.SpeedButton6->click();
        form.SpeedButtonDokDodaj->click();
        form.ButtonZapisz->click();
    });
    // The saved row is read straight from the database file.
    const auto rows = QueryFile(DatabasePath, QStringLiteral("select DOKUMENTY, ZDJECIE_DOM from DOK_ITEMS"));
    ASSERT_EQ(rows.size(), 1);
    const QString stored = rows[0][0].toString();
    // The save also wrote its lists back into document, so its FilesToText is what the column
    // should hold; the main photo is the third photo, at index 2.
    EXPECT_EQ(stored, document.FilesToText());
    EXPECT_EQ(rows[0][1].toString(), document.Photos.Item(2)->StoredName);

    _DA_Item readBack;
    readBack.FilesFromText(stored);
    ASSERT_EQ(readBack.Photos.Count(), 3);
    ASSERT_EQ(readBack.Files.Count(), 1);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(readBack.Photos.Item(i)->StoredName, document.Photos.Item(i)->StoredName);
        EXPECT_EQ(readBack.Photos.Item(i)->DisplayName, document.Photos.Item(i)->DisplayName);
    }
    EXPECT_EQ(readBack.Files.Item(0)->DisplayName, "umowa");
    EXPECT_EQ(readBack.Files.Item(0)->DateText, document.Files.Item(0)->DateText);
    // Writing the read-back lists again gives the same text, so the format round-trips.
    EXPECT_EQ(readBack.FilesToText(), stored);
}

}  // namespace
