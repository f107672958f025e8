/*
 * Checks how InitProgramPaths derives the folder globals from a given program folder and the XDG
 * folders of a private home, creating those folders as it goes. The fixture resets the settings
 * globals around each test and makes a program folder inside the private home. The cases cover the
 * choice of template database, the fallback of temporary files to the documents folder, narrowing
 * an existing temporary folder to owner-only access without emptying it, and InitPathsAndSettings
 * reading the settings file. ArchiveFromArguments is checked on its own.
 */
#include "windows/program_paths.h"

#include "data/program_settings.h"
#include "support/private_home.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

namespace {

class ProgramPathsTest : public ::testing::Test {
protected:
    // The reset runs before and after each test, so globals written by one test never reach the
    // next.
    void SetUp() override {
        ResetProgramSettings();
        ProgramFolder = Home.Path() + QStringLiteral("opt/dokarium");
        QDir().mkpath(ProgramFolder);
    }
    void TearDown() override { ResetProgramSettings(); }

    PrivateHome Home;
    QString ProgramFolder;
};

TEST_F(ProgramPathsTest, FoldersFollowTheXdgFoldersAndAreCreated) {
    // The folder is passed here without a trailing slash, and gProgramFolder gets one added. A
    // later test passes one already and shows that it is not doubled.
    InitProgramPaths(ProgramFolder);

    EXPECT_EQ(gProgramFolder, ProgramFolder + "/");
    EXPECT_EQ(gTemplateDatabasePath, ProgramFolder + "/baza.mdb");  // no baza.temp there
    EXPECT_EQ(gSettingsFolder, Home.ConfigHome() + "velmora/dokarium/");
    EXPECT_EQ(gSettingsFile, Home.ConfigHome() + "velmora/dokarium/dk.ini");
    EXPECT_EQ(gDocumentsFolder, Home.Documents() + "Dokarium/");
    EXPECT_EQ(gExportFolder, Home.Documents() + "Dokarium/Eksport/");
    EXPECT_EQ(gTempFolder, Home.CacheHome() + "dokarium/Temp/");

    for (const QString& folder : {gSettingsFolder, gDocumentsFolder, gExportFolder, gTempFolder})
        EXPECT_TRUE(QFileInfo(folder).isDir()) << folder.toStdString();
    // Both the temporary folder and its parent in the cache home end up owner-only, mode 0700.
    EXPECT_EQ(FileMode(gTempFolder), 0700);
    EXPECT_EQ(FileMode(Home.CacheHome() + "dokarium"), 0700);
    // Paths are only computed here; the settings file itself is not created.
    EXPECT_FALSE(QFileInfo::exists(gSettingsFile));
}

TEST_F(ProgramPathsTest, TheTemplateIsBazaTempWhenItLiesBesideTheProgram) {
    ASSERT_TRUE(WriteFileBytes(ProgramFolder + "/baza.temp", "x"));
    InitProgramPaths(ProgramFolder + "/");
    EXPECT_EQ(gProgramFolder, ProgramFolder + "/");
    EXPECT_EQ(gTemplateDatabasePath, ProgramFolder + "/baza.temp");
}

TEST_F(ProgramPathsTest, TemporaryFilesGoToTheDocumentsFolderWhenTempCannotBeMade) {
    QDir().mkpath(Home.CacheHome());
    // A plain file with the cache folder's name blocks that folder from being created, so the
    // temporary folder falls back to the documents folder.
    ASSERT_TRUE(WriteFileBytes(Home.CacheHome() + "dokarium", "a file where the folder should be"));
    InitProgramPaths(ProgramFolder);
    EXPECT_EQ(gTempFolder, Home.Documents() + "Dokarium/");
    EXPECT_TRUE(QFileInfo(gTempFolder).isDir());
}

TEST_F(ProgramPathsTest, AnExistingTempFolderIsKeptButMadeTheUsersAlone) {
    // It holds copies of the user's documents (mail attachments, scans).
    QDir().mkpath(Home.CacheHome() + "dokarium/Temp");
    ASSERT_TRUE(WriteFileBytes(Home.CacheHome() + "dokarium/Temp/zostaje.pdf", "x"));
    // Qt permission flags use one hex digit per class. 0x7777 therefore grants read, write and
    // execute to owner, user, group and others, which shows as mode 0777.
    ASSERT_TRUE(QFile::setPermissions(Home.CacheHome() + "dokarium/Temp", QFileDevice::Permissions(0x7777)));
    ASSERT_EQ(FileMode(Home.CacheHome() + "dokarium/Temp"), 0777);
    InitProgramPaths(ProgramFolder);
    EXPECT_EQ(gTempFolder, Home.CacheHome() + "dokarium/Temp/");
    EXPECT_EQ(FileMode(gTempFolder), 0700);
    EXPECT_TRUE(QFileInfo::exists(gTempFolder + "zostaje.pdf"));
}

TEST_F(ProgramPathsTest, InitPathsUsesTheExecutablesFolderAndLoadsTheSettings) {
    QDir().mkpath(Home.ConfigHome() + "velmora/dokarium");
    ASSERT_TRUE(WriteFileBytes(Home.ConfigHome() + "velmora/dokarium/dk.ini", "[Poczta]\nSMTPPort=2525\n"));
    InitPathsAndSettings();
    EXPECT_EQ(gProgramFolder, QCoreApplication::applicationDirPath() + "/");
    // The port comes from the file. The sender name, absent from the file, takes its default.
    EXPECT_EQ(gSmtpPort, 2525);
    EXPECT_EQ(gSmtpSenderName, "nazwa wysyłającego e-mail");
}

}  // namespace

// The arguments must hold a single path ending in .dkf, in either case; a relative path is made
// absolute against the current folder. No arguments, another extension, or two paths all give an
// empty string.
TEST(ArchiveFromArgumentsTest, OnlyOneDkfPathNamesAnArchive) {
    EXPECT_EQ(ArchiveFromArguments({"/home/ala/archiwum.dkf"}), "/home/ala/archiwum.dkf");
    EXPECT_EQ(ArchiveFromArguments({"/home/ala/STARE.DKF"}), "/home/ala/STARE.DKF");
    EXPECT_EQ(ArchiveFromArguments({"wzgledna.dkf"}), QDir::currentPath() + "/wzgledna.dkf");
    EXPECT_EQ(ArchiveFromArguments({}), "");
    EXPECT_EQ(ArchiveFromArguments({"/home/ala/zdjecie.jpg"}), "");
    EXPECT_EQ(ArchiveFromArguments({"/a.dkf", "/b.dkf"}), "");
}
