/*
 * Checks the lifecycle of the program's global instances. CreateProgramInstances fills BazaDM and
 * FormUstawieniaProgramu, and it throws std::logic_error when called again before teardown.
 * DestroyProgramInstances clears both pointers and puts every settings global checked here back to
 * its start value, so a later create works again.
 */
#include "windows/program_bootstrap.h"

#include "data/archive_model.h"
#include "data/baza_dm.h"
#include "data/program_settings.h"
#include "windows/form_ustawienia_programu.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

TEST(ProgramBootstrapTest, MakesEachWindowOnceAndTearsEverythingDownToTheStart) {
    ASSERT_EQ(BazaDM, nullptr);
    ASSERT_EQ(FormUstawieniaProgramu, nullptr);
    CreateProgramInstances();
    ASSERT_NE(BazaDM, nullptr);
    ASSERT_NE(FormUstawieniaProgramu, nullptr);
    EXPECT_EQ(FormUstawieniaProgramu->objectName(), "FormUstawieniaProgramu");
    EXPECT_THROW(CreateProgramInstances(), std::logic_error);

    // Values other than the start values are set first, so that the reset done by
    // DestroyProgramInstances can be seen.
    gSmtpPort = 465;
    gCheckForUpdates = false;
    gSettingsFile = "/tmp/x/dk.ini";
    gEmailBody = "treść";
    gModel = &gModelInstance;
    gModelInstance.DataFolder = "/dane/";
    DestroyProgramInstances();

    EXPECT_EQ(BazaDM, nullptr);
    EXPECT_EQ(FormUstawieniaProgramu, nullptr);
    EXPECT_EQ(gSmtpPort, 0);
    EXPECT_TRUE(gCheckForUpdates);
    EXPECT_EQ(gSettingsFile, "");
    EXPECT_EQ(gEmailBody, "");
    EXPECT_EQ(gBreadcrumbSeparator, " |");
    EXPECT_EQ(gModel, nullptr);
    EXPECT_EQ(gModelInstance.DataFolder, "");

    // And again, as the next GUI test does.
    CreateProgramInstances();
    EXPECT_NE(FormUstawieniaProgramu, nullptr);
    DestroyProgramInstances();
    EXPECT_EQ(FormUstawieniaProgramu, nullptr);
}

}  // namespace
