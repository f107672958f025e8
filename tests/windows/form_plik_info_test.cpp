/*
 * Tests the file details window. Run fills it through SetFileInfo with a date, a name and a path,
 * queues a handler for the modal run and returns the run's result. Zapisz copies the two edits
 * into FileName and FileDate without checking them. Zamknij and Escape return kModalClose and
 * leave the given values, and the read-only path stays out of the Tab order.
 */
#include "windows/form_plik_info.h"

#include "support/gui/program_fixture.h"
#include "support/gui/window_keys.h"
#include "windows/controls/labelled_edit.h"

#include <QApplication>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using Form = TFormPlikInfo;

class FormPlikInfoTest : public ProgramFixture {
protected:
    // Each call refills the window first, so every run in a loop starts from the same three
    // values.
    int Run(std::function<void(Form&)> handler) {
        FormPlikInfo->SetFileInfo("12-04-2012", "Umowa najmu", "/archiwum/DK_Files/{A}.pdf");
        Scripted->OnModal<Form>(std::move(handler));
        return ui().RunModal(FormPlikInfo);
    }
};

TEST_F(FormPlikInfoTest, ShowsTheFileAndZapiszAcceptsAnyNameAndDateText) {
    const int result = Run([](Form& form) {
        EXPECT_EQ(form.AdvEditNazwa->text(), "Umowa najmu");
        EXPECT_EQ(form.AdvEditData->text(), "12-04-2012");
        EXPECT_EQ(form.AdvEditPlik->text(), "/archiwum/DK_Files/{A}.pdf");
        EXPECT_TRUE(form.AdvEditPlik->isReadOnly());
        // An empty name and a date that is no date are both taken, because Zapisz checks neither
        // edit.
        form.AdvEditNazwa->setText("");
        form.AdvEditData->setText("kiedyś w maju");
        form.Button1->click();
    });
    EXPECT_EQ(result, kModalConfirm);
    EXPECT_EQ(FormPlikInfo->FileName, "");
    EXPECT_EQ(FormPlikInfo->FileDate, "kiedyś w maju");
}

TEST_F(FormPlikInfoTest, ZamknijAndEscapeReturnTwoAndKeepTheGivenValues) {
    // Both ways out run in turn, and Run refills the window each time, so the name typed in one
    // pass never carries into the next.
    for (bool escape : {false, true}) {
        const int result = Run([escape](Form& form) {
            form.AdvEditNazwa->setText("inna");
            if (escape)
                QTest::keyClick(form.AdvEditNazwa, Qt::Key_Escape);
            else
                form.Button2->click();
        });
        EXPECT_EQ(result, kModalClose);
        EXPECT_EQ(FormPlikInfo->FileName, "Umowa najmu");
        EXPECT_EQ(FormPlikInfo->FileDate, "12-04-2012");
    }
}

// The file's path only shows which file it is: Tab passes over it, a click
// still focuses it to select the text.
TEST_F(FormPlikInfoTest, TabPassesOverThePathThatOnlyShowsTheFile) {
    Run([](Form& form) {
        form.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
        form.AdvEditNazwa->setFocus();
        EXPECT_EQ(NamesOf(TabCycle(&form)), QStringList({"AdvEditData", "Button1", "Button2"}));
        QTest::mouseClick(form.AdvEditPlik, Qt::LeftButton);
        EXPECT_EQ(QApplication::focusWidget(), form.AdvEditPlik);
    });
}

}  // namespace
