#include "windows/form_drukuj.h"

#include "data/document.h"
#include "data/program_settings.h"
#include "output/pdf_document.h"
#include "support/gui/archive_program_fixture.h"
#include "support/pdf_reading.h"
#include "support/stand_in_opener.h"
#include "support/test_images.h"
#include "windows/dokarium_item_form.h"

#include <QCheckBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

class FormDrukujTest : public ArchiveProgramFixture {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(ArchiveProgramFixture::SetUp());
        // Both folders live under the temporary root, and each path ends in a slash because the
        // tests append file names straight onto it.
        gSettingsFolder = Root.path() + QStringLiteral("/ustawienia/");
        gExportFolder = Root.path() + QStringLiteral("/Eksport/");
        ASSERT_TRUE(QDir().mkpath(gSettingsFolder));
        ASSERT_TRUE(QDir().mkpath(gExportFolder));
        // The dialog is the program's single instance, so each test resets its Files list and page
        // before use.
        form = FormDrukuj;
        ASSERT_NE(form, nullptr);
    }

    // Writes a solid JPEG of the given size into FilesFolder and returns an entry with only
    // StoredName set, so DisplayName stays empty.
    P_DocFile StoredPhoto(const QString& storedName, int width, int height) {
        QImage image(width, height, QImage::Format_RGB32);
        image.fill(QColor(40, 80, 160));
        EXPECT_TRUE(image.save(FilesFolder + storedName, "JPEG"));
        P_DocFile photo;
        photo.StoredName = storedName;
        return photo;
    }

    // Clears the list first, so a test gets exactly count entries, named "{0}.jpg", "{1}.jpg" and
    // so on.
    void FillFiles(int count) {
        form->Files.Clear();
        for (int i = 0; i < count; ++i) form->Files.Add(StoredPhoto(QStringLiteral("{%1}.jpg").arg(i), 400, 300));
    }

    TFormDrukuj* form = nullptr;
};

TEST_F(FormDrukujTest, TheCounterAndArrowsFollowThePreviewedFile) {
    FillFiles(3);
    form->ShowPage(0, QStringLiteral("Umowa"));
    EXPECT_EQ(form->Label1->text(), QStringLiteral("Plik 1/3"));
    EXPECT_FALSE(form->SpeedButtonPrev->isEnabled());
    EXPECT_TRUE(form->SpeedButtonNext->isEnabled());
    // The callback runs while the dialog is modal; two Next clicks from the first file reach index
    // 2, the last of three, which turns Next off.
    Scripted->OnModal<TFormDrukuj>([](TFormDrukuj& f) {
        QTest::mouseClick(f.SpeedButtonNext, Qt::LeftButton);
        QTest::mouseClick(f.SpeedButtonNext, Qt::LeftButton);
        EXPECT_EQ(f.CurrentIndex, 2);
        EXPECT_EQ(f.Label1->text(), QStringLiteral("Plik 3/3"));
        EXPECT_FALSE(f.SpeedButtonNext->isEnabled());
        EXPECT_TRUE(f.SpeedButtonPrev->isEnabled());
        QTest::mouseClick(f.SpeedButtonPrev, Qt::LeftButton);
        EXPECT_EQ(f.Label1->text(), QStringLiteral("Plik 2/3"));
        EXPECT_EQ(f.ExportName, QStringLiteral("Umowa"));
    });
    // The callback ends without pressing a button, so the run reports kModalClose.
    EXPECT_EQ(ui().RunModal(form), kModalClose);
    // Showing the page again starts from file 1 even though the preview was left on file 2.
    form->ShowPage(0, QString());
    EXPECT_EQ(form->Label1->text(), QStringLiteral("Plik 1/3"));
}

TEST_F(FormDrukujTest, ExportWritesIntoTheExportFolderAndOpensTheFile) {
    StandInOpener desktop;
    FillFiles(2);
    // The slash and colon in the name become underscores in the file name checked below, and the
    // space is kept.
    form->ShowPage(0, QStringLiteral("Rachunek 5/2021: gaz"));
    Scripted->OnModal<TFormDrukuj>([](TFormDrukuj& f) {
        QTest::mouseClick(f.Button1, Qt::LeftButton);
        EXPECT_TRUE(f.isVisible());  // the dialog stays open
    });
    ui().RunModal(form);
    const QString path = gExportFolder + QStringLiteral("Rachunek 5_2021_ gaz.pdf");
    // Two files give two pages of 842 by 595 points, A4 turned sideways, the same page as the
    // fit-and-turn case of the layout test.
    EXPECT_EQ(PdfPageSizes(path), (std::vector<QSizeF>{{842, 595}, {842, 595}}));
    // The export hands the finished file to the desktop opener with the path as its only argument.
    const auto calls = desktop.WaitForCalls(1);
    ASSERT_TRUE(calls);
    EXPECT_EQ(calls->back(), QStringList{path});
    // A clean export shows no message at all.
    EXPECT_TRUE(Scripted->Messages().isEmpty());
}

// The stored files' names (GUIDs) mean nothing to the user: an image left
// out is named by the name the user gave it, else by its place in the list.
TEST_F(FormDrukujTest, ImagesLeftOutAreNamedAsTheUserKnowsThem) {
    StandInOpener desktop;
    form->Files.Clear();
    P_DocFile placed = StoredPhoto(QStringLiteral("{A}.jpg"), 400, 300);
    placed.DisplayName = QStringLiteral("paragon");
    form->Files.Add(placed);
    P_DocFile named;
    named.StoredName = QStringLiteral("{B}.png");
    named.DisplayName = QStringLiteral("skan umowy");
    ASSERT_TRUE(WriteDamagedPng(named.FullPath()));
    form->Files.Add(named);
    P_DocFile unnamed;
    unnamed.StoredName = QStringLiteral("{C}.jpg");
    ASSERT_TRUE(WriteNotAnImage(unnamed.FullPath()));
    form->Files.Add(unnamed);
    form->ShowPage(0, QStringLiteral("Umowa"));
    Scripted->OnModal<TFormDrukuj>([](TFormDrukuj& f) { QTest::mouseClick(f.Button1, Qt::LeftButton); });
    ui().RunModal(form);
    // The two bad files are gathered into one message rather than one message each.
    ASSERT_EQ(Scripted->Messages().size(), 1);
    const QString message = Scripted->Messages()[0];
    // The damaged PNG has a display name and is listed by it; the file that is not an image has
    // none and is listed as the third photo in the list.
    EXPECT_TRUE(message.contains(QStringLiteral(":\n\nskan umowy (obraz jest uszkodzony)\nzdjęcie 3 (")))
        << message.toStdString();
    // The message must not reveal the attachment folder where the files are stored.
    EXPECT_FALSE(message.contains(FilesFolder)) << message.toStdString();
    // Only the readable photo lands in the PDF, and the file is still opened afterwards.
    EXPECT_EQ(PdfImages(gExportFolder + QStringLiteral("Umowa.pdf")).size(), 1u);
    ASSERT_TRUE(desktop.WaitForCalls(1));
}

TEST_F(FormDrukujTest, TheLayoutChoicesDecideThePages) {
    FillFiles(1);
    form->ShowPage(0, QString());
    struct Case {
        bool fit, turn;
        QSizeF page;
    };
    // Fit with turn gives landscape A4, fit alone gives portrait A4, and real size gives a page 10
    // points larger than the 400 by 300 image in each direction.
    for (const Case& c : {Case{true, true, {842, 595}}, Case{true, false, {595, 842}}, Case{false, true, {410, 310}}}) {
        // Both radio buttons are set so the pair agrees whether or not Qt keeps them exclusive.
        form->AdvOfficeRadioButtonDopasujDoKartki->setChecked(c.fit);
        form->AdvOfficeRadioButtonRzeczywiste->setChecked(!c.fit);
        form->AdvOfficeCheckBoxZmien->setChecked(c.turn);
        // Called without a modal run; with an empty export name the file is dokariumEksport.pdf,
        // written over on each pass of the loop.
        form->Button1Click();
        EXPECT_EQ(PdfPageSizes(gExportFolder + QStringLiteral("dokariumEksport.pdf")), std::vector<QSizeF>{c.page});
    }
}

TEST_F(FormDrukujTest, AConfiguredViewerGetsThePathAsItsOneArgument) {
    StandInOpener desktop;
    StandInOpener viewer;
    // Once a viewer program is configured, it is used instead of the desktop opener.
    gPdfViewerPath = viewer.ScriptPath();
    FillFiles(1);
    form->ExportPdf(true, true, true, gExportFolder + QStringLiteral("ze spacją.pdf"));
    const auto calls = viewer.WaitForCalls(1);
    ASSERT_TRUE(calls);
    // The path with a space arrives as one argument, not split at the space.
    EXPECT_EQ(calls->back(), QStringList{gExportFolder + QStringLiteral("ze spacją.pdf")});

    // A false first argument still writes the file but opens nothing.
    form->ExportPdf(false, true, true, gExportFolder + QStringLiteral("bez.pdf"));
    EXPECT_TRUE(QFile::exists(gExportFolder + QStringLiteral("bez.pdf")));
    // No second viewer call comes within 300 ms, and the desktop opener is never asked.
    EXPECT_EQ(viewer.WaitForCalls(2, 300), std::nullopt);
    EXPECT_EQ(desktop.WaitForCalls(1, 0), std::nullopt);
}

TEST_F(FormDrukujTest, AnExportThatFailsIsShownAndTheDialogStaysOpen) {
    FillFiles(1);
    // Removing the export folder makes the write fail.
    QDir(gExportFolder).removeRecursively();
    form->ShowPage(0, QStringLiteral("Umowa"));
    Scripted->OnModal<TFormDrukuj>([](TFormDrukuj& f) {
        QTest::mouseClick(f.Button1, Qt::LeftButton);
        EXPECT_TRUE(f.isVisible());
    });
    ui().RunModal(form);
    ASSERT_EQ(Scripted->Messages().size(), 1);
    // The one message names the full target path.
    EXPECT_TRUE(Scripted->Messages()[0].contains(gExportFolder + QStringLiteral("Umowa.pdf")))
        << Scripted->Messages()[0].toStdString();
    // Called directly, Button1Click lets the PdfError escape; inside the modal run the same
    // failure became the message checked above and the dialog stayed open.
    EXPECT_THROW(form->Button1Click(), PdfError);
}

TEST_F(FormDrukujTest, KeysGoThroughTheChoicesThenTheButtons) {
    FillFiles(2);
    form->ShowPage(0, QString());
    Scripted->OnModal<TFormDrukuj>([](TFormDrukuj& f) {
        // The window must be active for QApplication::focusWidget to report the dialog's focus; it
        // starts on the fit choice.
        QApplication::setActiveWindow(&f);
        EXPECT_EQ(QApplication::focusWidget(), f.AdvOfficeRadioButtonDopasujDoKartki);
        // The unchecked choice is reached with the arrow keys, as in any
        // group of radio buttons; Tab follows the layout: the choices, the
        // buttons, then round to the preview's arrows (the first is off on
        // the first file).
        const std::vector<QWidget*> order = {f.AdvOfficeCheckBoxZmien, f.Button1, f.Button2, f.SpeedButtonNext};
        // Each Tab must land on the next widget in the order, and the object name in the failure
        // output shows where focus went wrong.
        for (QWidget* next : order) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            EXPECT_EQ(QApplication::focusWidget(), next) << next->objectName().toStdString();
        }
        f.AdvOfficeRadioButtonDopasujDoKartki->setFocus();
        // The Down arrow both moves focus to the other choice and checks it.
        QTest::keyClick(f.AdvOfficeRadioButtonDopasujDoKartki, Qt::Key_Down);
        EXPECT_EQ(QApplication::focusWidget(), f.AdvOfficeRadioButtonRzeczywiste);
        EXPECT_TRUE(f.AdvOfficeRadioButtonRzeczywiste->isChecked());
        // Escape closes the dialog, which the run reports as kModalClose.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    });
    EXPECT_EQ(ui().RunModal(form), kModalClose);
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Eksport do pliku PDF"));
}

TEST_F(FormDrukujTest, TheEditorExportsItsSelectedPhotos) {
    _DA_Item document;
    document.Name = QStringLiteral("Zdjęcia z odbioru");
    // Widths 300, 301 and 302 keep the three photos distinguishable.
    for (int i = 0; i < 3; ++i) document.Photos.Add(StoredPhoto(QStringLiteral("{E%1}.jpg").arg(i), 300 + i, 200));
    DokariumItemForm->OpenDocument(&document);
    Scripted->OnModal<TDokariumItemForm>([](TDokariumItemForm& editor) {
        editor.PageControl1->setCurrentWidget(editor.TabSheetSkanyZdjecia);
        // Selecting photos 0 and 2 must pass exactly those two to the export dialog, in list
        // order.
        editor.Photos.ClearSelection();
        editor.Photos.Select(0);
        editor.Photos.Select(2);
        // The button is enabled directly so the click reaches it whatever the editor's own
        // enabling does.
        editor.SpeedButtonPdf->setEnabled(true);
        QTest::mouseClick(editor.SpeedButtonPdf, Qt::LeftButton);
    });
    Scripted->OnModal<TFormDrukuj>([](TFormDrukuj& f) {
        EXPECT_EQ(f.Files.Count(), 2);
        EXPECT_EQ(f.Files.Item(1)->StoredName, QStringLiteral("{E2}.jpg"));
        EXPECT_EQ(f.Label1->text(), QStringLiteral("Plik 1/2"));
        EXPECT_EQ(f.ExportName, QStringLiteral("Zdjęcia z odbioru"));
    });
    Scripted->answers.push_back(2);  // in case closing asks to save: no
    ui().RunModal(DokariumItemForm);
    int shown = 0;
    // Counts the modal showings of the export dialog; the button must open it exactly once.
    for (const ScriptedUi::Shown& s : Scripted->shown) shown += s.kind == "modal" && s.text == "FormDrukuj";
    EXPECT_EQ(shown, 1);
}

}  // namespace
