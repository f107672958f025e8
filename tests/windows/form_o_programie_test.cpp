/*
 * Checks the about window. Its caption carries gProgramVersion and its text names each kind of
 * document and has a link. Its image is loaded, and Button1 ends the modal run with kModalConfirm.
 */
#include "windows/form_o_programie.h"

#include "data/program_settings.h"
#include "support/gui/program_fixture.h"

#include <QLabel>
#include <QPushButton>

#include <gtest/gtest.h>

namespace {

class FormOProgramieTest : public ProgramFixture {};

TEST_F(FormOProgramieTest, CaptionNamesTheVersionAndTheTextListsTheKindsOfDocuments) {
    // The version is set before the modal run, so the caption checked in the handler can carry it.
    gProgramVersion = "1.1.2.0";
    Scripted->OnModal<TFormOProgramie>([](TFormOProgramie& form) {
        EXPECT_EQ(form.windowTitle(), "Dokarium v.1.1.2.0");
        const QString text = form.HTMLabel1->text();
        for (const char* item : {"paragony, faktury zakupowe;", "świadectwa, licencje, dyplomy;",
                                 "polisy ubezpieczeniowe;", "akty notarialne, umowy;", "inne wg własnych kategorii."})
            EXPECT_TRUE(text.contains(QString::fromUtf8(item))) << item;
        EXPECT_TRUE(text.contains("<a href="));
        EXPECT_FALSE(form.Image1->pixmap().isNull());
        form.Button1->click();
    });
    EXPECT_EQ(ui().RunModal(FormOProgramie), kModalConfirm);
}

}  // namespace
