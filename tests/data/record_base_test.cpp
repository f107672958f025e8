/*
 * Tests how records resolve and copy their attachment files, and how the lists of files and ids
 * change. P_Object and P_DocFile both turn a stored name into a path under the fixture's
 * filesFolder_. A name that could point outside that folder resolves to an empty path.
 * P_DocFile::SetFromPath either copies a source file in under a fresh id or takes the name as
 * given. P_DocFiles handles selection, copying and deletion by index. P_ListaID tracks a Changed
 * flag.
 */
#include "data/record_base.h"
#include "data/doc_files.h"
#include "data/id_list.h"

#include "archive_folders_fixture.h"

#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

namespace {

// AssignId returns the id it keeps. A given text is kept verbatim, while an empty text makes a
// fresh id and stores it in Id.
TEST(P_Object, AssignIdKeepsAGivenIdAndMakesOneForAnEmptyText) {
    P_Object record;
    EXPECT_EQ(record.AssignId(QStringLiteral("{ABC}")), "{ABC}");
    EXPECT_EQ(record.Id, "{ABC}");

    const QString fresh = record.AssignId(QString());
    // The fresh id is 38 characters long, braces included, as the attachment tests below also
    // check.
    EXPECT_EQ(fresh.size(), 38);
    EXPECT_EQ(record.Id, fresh);
    // Another record's fresh id differs, so a new id is made on each call rather than taken from a
    // fixed value.
    EXPECT_NE(P_Object().AssignId(QString()), fresh);
}

using P_ObjectPhotoTest = ArchiveFoldersTest;

// PhotoPath joins the stored photo name to filesFolder_. DeletePhotoFile removes that file but
// keeps the name in the record, and a second call on the now missing file does nothing.
TEST_F(P_ObjectPhotoTest, DeletePhotoFileRemovesTheStoredFileAndKeepsThePhotoName) {
    P_Object record;
    EXPECT_EQ(record.PhotoPath(), "");  // no photo: no file
    record.SetPhoto(QStringLiteral("{1}.jpg"));
    EXPECT_EQ(record.PhotoPath(), filesFolder_ + QStringLiteral("{1}.jpg"));
    WriteFile(record.PhotoPath(), "jpeg");

    record.DeletePhotoFile();
    EXPECT_FALSE(QFile::exists(filesFolder_ + QStringLiteral("{1}.jpg")));
    EXPECT_EQ(record.GetPhoto(), "{1}.jpg");
    record.DeletePhotoFile();  // already gone: nothing happens
}

// A parent-relative name, an absolute path to a file outside, and an empty name must all leave
// both the outside file and the folder in place. An empty name joined to the folder path would
// name the folder itself, which is why the folder's existence is checked too.
TEST_F(P_ObjectPhotoTest, DeletePhotoFileNeverReachesOutsideTheAttachmentFolder) {
    const QString outside = SourceFile(QStringLiteral("dk.ini"), "[Baza]");
    P_Object record;
    // One record is reused, so each DeletePhotoFile sees only the latest name set.
    for (const QString& photo : {QStringLiteral("../zrodla/dk.ini"), outside, QString()}) {
        record.SetPhoto(photo);
        record.DeletePhotoFile();
    }
    EXPECT_TRUE(QFile::exists(outside));
    EXPECT_TRUE(QFile::exists(filesFolder_));
}

using P_DocFileTest = ArchiveFoldersTest;

// With copy set to true, the source is copied into filesFolder_ under a new braced id followed by
// the source's extension exactly as written. For ".JPG" that gives 38 + 4 characters. FileName and
// FullPath both come from StoredName.
TEST_F(P_DocFileTest, SetFromPathCopiesUnderANewGuidNameKeepingTheExtensionCase) {
    const QString source = SourceFile(QStringLiteral("photo.JPG"), "zdjęcie");
    P_DocFile file;
    file.DisplayName = QStringLiteral("Zdjęcie");
    ASSERT_TRUE(file.SetFromPath(source, true));
    EXPECT_EQ(file.StoredName.size(), 38 + 4);
    EXPECT_TRUE(file.StoredName.startsWith(QLatin1Char('{')));
    EXPECT_TRUE(file.StoredName.endsWith(QStringLiteral("}.JPG")));
    EXPECT_EQ(file.FileName(), file.StoredName);
    EXPECT_EQ(file.FullPath(), filesFolder_ + file.StoredName);
    EXPECT_EQ(ReadFile(file.FullPath()), "zdjęcie");
    EXPECT_EQ(file.DisplayName, "Zdjęcie");  // the caller's to set

    P_DocFile second;
    ASSERT_TRUE(second.SetFromPath(source, true));  // the same source twice: two copies
    EXPECT_NE(second.StoredName, file.StoredName);
}

// In Qt's flags, 0x7755 gives the owner and user read, write and execute, and gives group and
// others read and execute. The mask 0x0FFF covers the user, group and other bits, and 0x7000
// covers the owner bits. So the copy keeps only read and write for owner and user: no execute, and
// nothing for group or others.
TEST_F(P_DocFileTest, AStoredCopyIsTheUsersAloneWhateverTheSourcesMode) {
    const QString script = SourceFile(QStringLiteral("skrypt.sh"), "#!/bin/sh\n");
    ASSERT_TRUE(QFile::setPermissions(script, QFileDevice::Permissions(0x7755)));
    P_DocFile file;
    ASSERT_TRUE(file.SetFromPath(script, true));
    EXPECT_EQ(QFileInfo(file.FullPath()).permissions() & 0x0FFF, QFile::ReadUser | QFile::WriteUser);
    EXPECT_EQ(QFileInfo(file.FullPath()).permissions() & 0x7000, QFile::ReadOwner | QFile::WriteOwner);
}

TEST_F(P_DocFileTest, EveryPathFromAStoredNameStaysInTheAttachmentFolder) {
    // Names read from a database are the program's own only when they name a
    // file in the folder; any other is taken for a missing file.
    const struct {
        QString name;
        bool inside;
    } cases[] = {
        {QStringLiteral("{A}.pdf"), true},
        {QStringLiteral("..plik"), true},
        {QStringLiteral("../../../../etc/passwd"), false},
        {QStringLiteral("/etc/passwd"), false},
        {QStringLiteral("podfolder/plik.pdf"), false},
        {QStringLiteral(".."), false},
        {QStringLiteral("."), false},
        {QString(), false},
    };
    // Each name goes through both P_DocFile::FullPath and P_Object::PhotoPath, and the two must
    // agree. Copy is false, so the name is taken as it stands and the disk is not touched. A plain
    // name, even one starting with two dots, maps to filesFolder_ plus the name. Any name with a
    // separator, and the names ".", ".." and empty, maps to an empty path.
    for (const auto& c : cases) {
        P_DocFile file;
        file.SetFromPath(c.name, false);
        P_Object record;
        record.SetPhoto(c.name);
        const QString expected = c.inside ? filesFolder_ + c.name : QString();
        EXPECT_EQ(file.FullPath(), expected) << c.name.toStdString();
        EXPECT_EQ(record.PhotoPath(), expected) << c.name.toStdString();
    }
}

// Without an extension, the stored name is only the 38-character braced id, with no trailing dot.
TEST_F(P_DocFileTest, SetFromPathWithoutExtensionStoresTheBareGuid) {
    P_DocFile file;
    ASSERT_TRUE(file.SetFromPath(SourceFile(QStringLiteral("README"), "tekst"), true));
    EXPECT_EQ(file.StoredName.size(), 38);
    EXPECT_TRUE(file.StoredName.endsWith(QLatin1Char('}')));
}

// The first failure is a source that does not exist. The second is an existing source copied into
// a folder that does not exist. In both, SetFromPath returns false and StoredName keeps its old
// value, so the entry still names its earlier file.
TEST_F(P_DocFileTest, FailedCopyLeavesTheStoredNameAsItWas) {
    P_DocFile file;
    file.StoredName = QStringLiteral("{OLD}.pdf");
    EXPECT_FALSE(file.SetFromPath(root_.path() + QStringLiteral("/brak.pdf"), true));
    EXPECT_EQ(file.StoredName, "{OLD}.pdf");

    const QString source = SourceFile(QStringLiteral("a.pdf"), "pdf");
    // Pointing the global model's FilesFolder at a missing folder is what makes this copy fail.
    gModelInstance.FilesFolder = root_.path() + QStringLiteral("/nie_ma/");
    EXPECT_FALSE(file.SetFromPath(source, true));
    EXPECT_EQ(file.StoredName, "{OLD}.pdf");
}

// With copy set to false, the argument becomes the stored name, and the empty folder shows that
// nothing was written.
TEST_F(P_DocFileTest, SetFromPathWithoutCopyTakesTheNameAsItStands) {
    P_DocFile file;
    EXPECT_TRUE(file.SetFromPath(QStringLiteral("{A}.pdf"), false));
    EXPECT_EQ(file.StoredName, "{A}.pdf");
    EXPECT_TRUE(QDir(filesFolder_).isEmpty());
}

// Clear resets the entry's own fields: stored and display names, date, image size and selection.
// It leaves ThumbRect and the base fields Id and Photo as they were.
TEST(P_DocFile, ClearKeepsTheThumbnailCellAndTheBaseFields) {
    P_DocFile file;
    file.Id = QStringLiteral("{I}");
    file.Photo = QStringLiteral("{P}");
    file.StoredName = QStringLiteral("{S}.jpg");
    file.DisplayName = QStringLiteral("skan");
    file.DateText = QStringLiteral("05-03-2016");
    file.ImageWidth = 640;
    file.ImageHeight = 480;
    file.Selected = true;
    file.ThumbRect = PixelRect{1, 2, 3, 4};

    file.Clear();
    EXPECT_EQ(file.StoredName, "");
    EXPECT_EQ(file.DisplayName, "");
    EXPECT_EQ(file.DateText, "");
    EXPECT_EQ(file.ImageWidth, 0);
    EXPECT_EQ(file.ImageHeight, 0);
    EXPECT_FALSE(file.Selected);
    EXPECT_EQ(file.ThumbRect, (PixelRect{1, 2, 3, 4}));
    EXPECT_EQ(file.Id, "{I}");
    EXPECT_EQ(file.Photo, "{P}");
}

// Three entries with the stored names "a", "b" and "c", so that tests can check order by name.
P_DocFiles ThreeFiles() {
    P_DocFiles files;
    for (const char* name : {"a", "b", "c"}) {
        P_DocFile file;
        file.StoredName = QString::fromLatin1(name);
        files.Add(file);
    }
    return files;
}

// FirstSelected gives -1 when nothing is selected, including on an empty list. Selecting index 2
// and toggling index 1 makes 1 the first selected and the count 2. Toggling index 1 again leaves 2
// first.
TEST(P_DocFiles, SelectionQueries) {
    P_DocFiles files;
    EXPECT_EQ(files.FirstSelected(), -1);
    EXPECT_EQ(files.SelectedCount(), 0);

    files = ThreeFiles();
    EXPECT_EQ(files.FirstSelected(), -1);
    files.Select(2);
    files.ToggleSelected(1);
    EXPECT_EQ(files.FirstSelected(), 1);
    EXPECT_EQ(files.SelectedCount(), 2);
    files.ToggleSelected(1);
    EXPECT_EQ(files.FirstSelected(), 2);
    files.ClearSelection();
    EXPECT_EQ(files.SelectedCount(), 0);
}

// Assignment copies the entries themselves, so editing the copy's first item leaves the original
// alone. Delete shifts later items down: removing index 1 from a, b, c leaves a, c.
TEST(P_DocFiles, CopiesAreIndependentAndDeleteKeepsOrder) {
    P_DocFiles files = ThreeFiles();
    P_DocFiles copy = files;
    copy.Item(0)->StoredName = QStringLiteral("zmieniony");
    EXPECT_EQ(files.Item(0)->StoredName, "a");

    files.Delete(1);
    ASSERT_EQ(files.Count(), 2);
    EXPECT_EQ(files.Item(0)->StoredName, "a");
    EXPECT_EQ(files.Item(1)->StoredName, "c");
}

// Delete removes only the list entry. The copied file stays on disk under filesFolder_.
TEST_F(P_DocFileTest, DeletingAnEntryLeavesItsStoredFile) {
    P_DocFile file;
    ASSERT_TRUE(file.SetFromPath(SourceFile(QStringLiteral("a.pdf"), "pdf"), true));
    P_DocFiles files;
    files.Add(file);
    files.Delete(0);
    EXPECT_EQ(files.Count(), 0);
    EXPECT_TRUE(QFile::exists(file.FullPath()));
}

// Changed starts false. Add and Delete set it, but Clear does not, even on a list that has items.
// Duplicates are kept, so after {A}, {B}, {A} and deleting index 0, the list is {B}, {A}.
TEST(P_ListaID, AddAndDeleteMarkChangedClearDoesNot) {
    P_ListaID ids;
    EXPECT_FALSE(ids.Changed);
    ids.Clear();
    EXPECT_FALSE(ids.Changed);

    ids.Add(QStringLiteral("{A}"));
    ids.Add(QStringLiteral("{B}"));
    ids.Add(QStringLiteral("{A}"));  // duplicates are kept
    EXPECT_TRUE(ids.Changed);
    EXPECT_EQ(ids.Count(), 3);
    ids.Delete(0);
    EXPECT_EQ(ids.Item(0), "{B}");
    EXPECT_EQ(ids.Item(1), "{A}");

    P_ListaID other;
    other.Add(QStringLiteral("{C}"));
    // Changed is reset by hand before each step, so each step's effect on it is seen alone.
    other.Changed = false;
    other.Delete(0);
    EXPECT_TRUE(other.Changed);
    other.Changed = false;
    other.Add(QStringLiteral("{D}"));
    other.Changed = false;
    other.Clear();
    EXPECT_FALSE(other.Changed);
    EXPECT_EQ(other.Count(), 0);
}

}  // namespace
