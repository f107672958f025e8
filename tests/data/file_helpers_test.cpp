/*
 * Checks the file-name helpers, and checks CopyFileToTemp against folders that ArchiveFoldersTest
 * sets up. The copy's name is built from a sanitized document name, a number and the source's
 * extension in lower case. The FailureCause passed in reports how the copy went.
 */
#include "data/file_helpers.h"

#include "archive_folders_fixture.h"

#include <QFile>

#include <gtest/gtest.h>

namespace {

TEST(SanitizeFileName, ReplacesEachForbiddenCharacterAndNothingElse) {
    EXPECT_EQ(SanitizeFileName(QStringLiteral("Umowa: najem 1/2")), "Umowa_ najem 1_2");
    EXPECT_EQ(SanitizeFileName(QStringLiteral("a\\b/c:d*e?f\"g<h>i|j")), "a_b_c_d_e_f_g_h_i_j");
    // Dots, blanks, a tab and Polish letters pass through, even at the end of the name.
    EXPECT_EQ(SanitizeFileName(QStringLiteral("Zażółć. \t.")), "Zażółć. \t.");
    EXPECT_EQ(SanitizeFileName(QString()), "");
}

TEST(FileNameHelpers, ExtensionAndNameAreTakenFromTheFileNameOnly) {
    struct Case {
        const char* path;
        const char* extension;
        const char* nameWithoutExt;
    };
    // Only the part after the last separator counts. The extension runs from its last dot and
    // keeps both dot and case, so a leading dot makes the whole name an extension and a trailing
    // dot gives ".".
    const Case cases[] = {
        {"/home/jan/Dokumenty/umowa.final.pdf", ".pdf", "umowa.final"},
        {"/home/jan/Dokumenty/README", "", "README"},
        {".profile", ".profile", ""},
        {"/home/jan/zdjecia.jpg/plik", "", "plik"},
        {"/home/jan/Skany/photo.JPG", ".JPG", "photo"},
        {"skan.", ".", "skan"},
        {"", "", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FileExtension(QString::fromUtf8(c.path)), QString::fromUtf8(c.extension)) << c.path;
        EXPECT_EQ(FileNameWithoutExt(QString::fromUtf8(c.path)), QString::fromUtf8(c.nameWithoutExt)) << c.path;
    }
}

TEST(IsImageFileName, SevenExtensionsInAnyCase) {
    for (const char* path : {"skan.jpeg", "A.Jpg", "x.TIF", "x.tiff", "/a/b.gif", "c.bmp", "d.png"})
        EXPECT_TRUE(IsImageFileName(QString::fromUtf8(path))) << path;
    // The extension needs a dot before it and only the last one counts, so "jpg" alone and
    // "obraz.jpg.zip" are refused.
    for (const char* path : {"x.jpe", "x.webp", "README", "obraz.jpg.zip", "/home/jan/zdjecia.jpg/plik", "jpg"})
        EXPECT_FALSE(IsImageFileName(QString::fromUtf8(path))) << path;
}

TEST(IsStoredFileName, RefusesNamesThatLeaveTheFolder) {
    EXPECT_TRUE(IsStoredFileName(QStringLiteral("{6F9619FF-8B86-D011-B42D-00C04FC964FF}.jpg")));
    // Empty names, dot names and anything with a slash are refused, so a stored name cannot point
    // outside its folder.
    for (const char* name : {"", ".", "..", "../dk.ini", "/etc/passwd", "a/b"})
        EXPECT_FALSE(IsStoredFileName(QString::fromUtf8(name))) << name;
}

using CopyFileToTempTest = ArchiveFoldersTest;

TEST_F(CopyFileToTempTest, TargetIsSafeNameNumberAndLowerCaseExtension) {
    const QString source = SourceFile(QStringLiteral("scan.PDF"), "nowa treść");
    // Name "Umowa: najem", number 3 and extension ".PDF" give "Umowa_ najem_3.pdf" in the
    // temporary folder.
    const QString expected = tempFolder_ + QStringLiteral("Umowa_ najem_3.pdf");
    FailureCause cause;
    EXPECT_EQ(CopyFileToTemp(tempFolder_, 3, QStringLiteral("Umowa: najem"), source, &cause), expected);
    EXPECT_EQ(cause.reason, FailureReason::None);
    EXPECT_EQ(ReadFile(expected), "nowa treść");
}

// The folder may hold the user's own files (the temporary folder falls back
// to the documents folder): one of the copy's name is neither replaced nor
// deleted, and the copy fails.
TEST_F(CopyFileToTempTest, AFileOfTheSameNameIsLeftAsItIs) {
    const QString source = SourceFile(QStringLiteral("scan.pdf"), "kopia z archiwum");
    const QString users = tempFolder_ + QStringLiteral("Umowa_1.pdf");
    WriteFile(users, "umowa użytkownika");
    FailureCause cause;
    // The path still comes back, the reason is AlreadyExists, and the user's text is unchanged.
    EXPECT_EQ(CopyFileToTemp(tempFolder_, 1, QStringLiteral("Umowa"), source, &cause), users);
    EXPECT_EQ(cause.reason, FailureReason::AlreadyExists);
    EXPECT_EQ(ReadFile(users), "umowa użytkownika");
}

TEST_F(CopyFileToTempTest, MissingSourceStillGivesTheTargetPath) {
    FailureCause cause;
    const QString target =
        CopyFileToTemp(tempFolder_, 1, QStringLiteral("x"), root_.path() + QStringLiteral("/brak.doc"), &cause);
    // The target path is built even when the source is missing, but no file is made.
    EXPECT_EQ(target, tempFolder_ + QStringLiteral("x_1.doc"));
    EXPECT_FALSE(QFile::exists(target));
    EXPECT_EQ(cause.reason, FailureReason::NotFound);

    const QString source = SourceFile(QStringLiteral("jest.doc"), "treść");
    // A later success sets the same cause back to None.
    CopyFileToTemp(tempFolder_, 2, QStringLiteral("x"), source, &cause);
    EXPECT_EQ(cause.reason, FailureReason::None);
}

}  // namespace
