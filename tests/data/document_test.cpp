/*
 * Tests the in-memory behaviour of _DA_Item: defaults of a new item, the text forms of the
 * attachment and ID lists, the validity and category texts, and ResetForNext. DocumentModelTest
 * fills the global gModel dictionaries so the category and display texts can look names up, and
 * clears them after each test. The file tests copy real files into an archive folder through
 * AddFile and remove them with DeleteStoredFiles, and any copy that fails is reported through
 * FailedCopies.
 */
#include "data/document.h"
#include "data/archive_model.h"
#include "data/failed_copies.h"
#include "platform/dates.h"

#include "data/archive_folders_fixture.h"
#include "support/fixed_today.h"

#include <QDate>
#include <QFile>

#include <gtest/gtest.h>

namespace {

// Builds an attachment from its three stored fields.
P_DocFile DocFile(const QString& displayName, const QString& dateText, const QString& storedName) {
    P_DocFile file;
    file.DisplayName = displayName;
    file.DateText = dateText;
    file.StoredName = storedName;
    return file;
}

// A plain triple with defaulted equality, so whole attachment lists can be compared field by field
// with EXPECT_EQ.
struct FileFields {
    QString displayName, dateText, storedName;
    bool operator==(const FileFields&) const = default;
};

std::vector<FileFields> Fields(const P_DocFiles& files) {
    std::vector<FileFields> fields;
    for (const P_DocFile& file : files.Items) fields.push_back({file.DisplayName, file.DateText, file.StoredName});
    return fields;
}

// The day is fixed, so the expected Date is 31-12-2030 in dd-MM-yyyy form.
TEST(_DA_Item, NewDocumentHasAnIdTodayAndNormalPriority) {
    const FixedToday today(QDate(2030, 12, 31));
    const _DA_Item item;
    EXPECT_TRUE(item.Id.startsWith('{') && item.Id.endsWith('}')) << item.Id.toStdString();
    // Each new item gets its own ID.
    EXPECT_NE(item.Id, _DA_Item().Id);
    EXPECT_EQ(item.Date, "31-12-2030");
    EXPECT_EQ(item.Priority, "1");
    EXPECT_EQ(item.Favourite, 0);
    EXPECT_EQ(item.ValidityType, 0);
    EXPECT_EQ(item.ValidityDate, 0.0);
    EXPECT_TRUE(item.Name.isEmpty() && item.InsertDate.isEmpty() && item.Photo.isEmpty());
    EXPECT_EQ(item.Photos.Count() + item.Files.Count() + item.PersonIds.Count() + item.ObjectIds.Count(), 0);
}

// Each group is a marker followed by the display name, the date and the stored name. Fields are
// joined by $, and every field after the marker starts with #, so an empty date is written as a
// lone #.
TEST(_DA_Item, AttachmentListTextOfTheExample) {
    _DA_Item item;
    item.Photos.Add(DocFile("skan1", "", "{G1}.jpg"));
    item.Files.Add(DocFile("umowa", "05-03-2017", "{G2}.pdf"));
    EXPECT_EQ(item.FilesToText(), "#ZDJ#$#skan1$#$#{G1}.jpg$#DOK#$#umowa$#05-03-2017$#{G2}.pdf");

    item.Photos.Item(0)->DisplayName = "Skan 1";
    // A name with a blank is quoted together with its leading #.
    EXPECT_EQ(item.FilesToText(), "#ZDJ#$\"#Skan 1\"$#$#{G1}.jpg$#DOK#$#umowa$#05-03-2017$#{G2}.pdf");

    _DA_Item empty;
    EXPECT_EQ(empty.FilesToText(), "");
    empty.Photos.Add(DocFile("x", "", "y"));
    // Reading empty text clears lists that were already filled.
    empty.FilesFromText("");
    EXPECT_EQ(empty.Photos.Count() + empty.Files.Count(), 0);
}

// Names hold $, quotes, markers, line breaks, blanks and empty text; writing then reading must
// give back every field exactly.
TEST(_DA_Item, AttachmentListRoundTripKeepsEveryCharacter) {
    const QString names[] = {
        QStringLiteral("cena 5$ \"promocja\""),
        QStringLiteral("wiersz\ndrugi\r\n\ttrzeci"),
        QStringLiteral("Zażółć_gęślą_jaźń"),
        QStringLiteral(" "),
        QStringLiteral(""),
        QStringLiteral("$"),
        QStringLiteral("\""),
        QStringLiteral("#ZDJ#"),
        QStringLiteral("a,b;c"),
    };
    _DA_Item item;
    for (const QString& name : names) {
        item.Photos.Add(DocFile(name, name, QStringLiteral("{P}") + name));
        item.Files.Add(DocFile(QStringLiteral("plik ") + name, QStringLiteral("05-03-2017"), name + ".pdf"));
    }
    _DA_Item read;
    read.FilesFromText(item.FilesToText());
    EXPECT_EQ(Fields(read.Photos), Fields(item.Photos));
    EXPECT_EQ(Fields(read.Files), Fields(item.Files));

    // Polish letters without blanks are written bare.
    _DA_Item polish;
    polish.Files.Add(DocFile("Żółw", "", "{G}.pdf"));
    EXPECT_EQ(polish.FilesToText(), "#DOK#$#Żółw$#$#{G}.pdf");
}

// Each case lists the photos and files that reading the malformed text must give.
TEST(_DA_Item, MalformedAttachmentListsGiveWhatTheyHold) {
    struct Case {
        const char* text;
        std::vector<FileFields> photos;
        std::vector<FileFields> files;
    };
    const Case cases[] = {
        // an unknown marker loses its group of four only
        {"#XYZ#$#a$#$#{A}.jpg$#ZDJ#$#b$#$#{B}.jpg", {{"b", "", "{B}.jpg"}}, {}},
        // the last group lacks its stored name, or more
        {"#DOK#$#umowa$#05-03-2017", {}, {{"umowa", "05-03-2017", ""}}},
        {"#DOK#$#umowa", {}, {{"umowa", "", ""}}},
        {"#ZDJ#", {{"", "", ""}}, {}},
        // the first character is dropped whatever it is
        {"#ZDJ#$Xa$Yb$Zc", {{"a", "b", "c"}}, {}},
        // a "$" at the end gives one more, empty, item
        {"#ZDJ#$#a$#$", {{"a", "", ""}}, {}},
        // markers compare exactly
        {"#zdj#$#a$#$#b", {}, {}},
        {" #ZDJ#$#a$#$#b", {}, {}},
        {"garbage", {}, {}},
        {"$$$$$$$$", {}, {}},
        {"\"#ZDJ#\"$#a$#b$#c", {{"a", "b", "c"}}, {}},
        {"\"#ZDJ#$#a", {}, {}},  // an unclosed quote swallows the rest
    };
    for (const Case& c : cases) {
        _DA_Item item;
        item.FilesFromText(QString::fromUtf8(c.text));
        EXPECT_EQ(Fields(item.Photos), c.photos) << c.text;
        EXPECT_EQ(Fields(item.Files), c.files) << c.text;
    }
}

// Kind 1 is the person list and kind 2 the object list; any other kind writes nothing.
TEST(_DA_Item, IdListTexts) {
    _DA_Item item;
    item.PersonIds.Add("{A}");
    item.PersonIds.Add("{B}");
    item.ObjectIds.Add("{C}");
    EXPECT_EQ(item.IdListToText(1), "{A},{B},");
    EXPECT_EQ(item.IdListToText(2), "{C},");
    EXPECT_EQ(item.IdListToText(3), "");
    EXPECT_EQ(_DA_Item().IdListToText(1), "");

    struct Case {
        const char* text;
        std::vector<QString> ids;
    };
    const Case cases[] = {
        {"{A},{B},", {"{A}", "{B}"}},
        {"", {}},
        {"{A}", {"{A}"}},
        {" {A} ,\t{B}\n,", {"{A}", "{B}"}},  // trimmed
        {"x,{A},,y,", {"{A}"}},              // items of one character are skipped
        {",,,", {}},
        {"\"{A,B}\",{C},", {"{A,B}", "{C}"}},
        {"{Ą},{Ż},", {"{Ą}", "{Ż}"}},
    };
    for (const Case& c : cases) {
        _DA_Item read;
        read.ObjectIds.Add("{old}");
        // Each read starts with {old} in the list, so the cases also check that reading replaces
        // the list instead of appending to it.
        read.IdListFromText(2, QString::fromUtf8(c.text));
        EXPECT_EQ(read.ObjectIds.Ids, c.ids) << c.text;
    }
    _DA_Item read;
    read.IdListFromText(1, item.IdListToText(1));
    EXPECT_EQ(read.PersonIds.Ids, item.PersonIds.Ids);
    // An unknown kind changes neither list.
    read.IdListFromText(7, "{X},");  // another kind changes nothing
    EXPECT_EQ(read.PersonIds.Count(), 2);
    EXPECT_EQ(read.ObjectIds.Count(), 0);
}

// Types 0 to 2 give fixed texts, and any other type gives empty text. Forms 0 and 2 both give the
// short text.
TEST(_DA_Item, ValidityTexts) {
    struct Case {
        int type;
        const char* longForm;
        const char* shortForm;
    };
    const Case cases[] = {
        {0, "nie dotyczy", "nd."},
        {1, "ważny bezterminowo", "~"},
        {2, "ważny do dnia: 05-03-2017 r.", "05-03-2017"},
        {3, "", ""},
        {-1, "", ""},
    };
    for (const Case& c : cases) {
        _DA_Item item;
        item.ValidityType = c.type;
        // Adding 0.75 puts a time of day into the value; the date printed must stay 05-03-2017.
        item.ValidityDate = DateToDays(QDate(2017, 3, 5)) + 0.75;  // a time of day is ignored
        EXPECT_EQ(item.ValidityText(1), QString::fromUtf8(c.longForm)) << c.type;
        EXPECT_EQ(item.ValidityText(0), QString::fromUtf8(c.shortForm)) << c.type;
        EXPECT_EQ(item.ValidityText(2), QString::fromUtf8(c.shortForm)) << c.type;
    }
}

class DocumentModelTest : public ::testing::Test {
protected:
    // Fills the global dictionaries; {K2} has blanks around its name so trimming shows up in the
    // category texts.
    void SetUp() override {
        gModel = &gModelInstance;
        for (auto [id, name] : {std::pair{"{K1}", "Faktury"}, {"{K2}", "  Zdrowie "}}) {
            _DA_Kategoria category;
            category.Id = id;
            category.Name = name;
            gModel->Categories.Add(category);
        }
        _DA_Osoba person;
        person.Id = "{O1}";
        person.Surname = "Kowalski";
        person.FirstName = "Jan";
        gModel->Persons.Add(person);
        // The same person object is reused, now with Company set, and the display text is expected
        // to use CompanyName.
        person.Id = "{O2}";
        person.Company = 1;
        person.CompanyName = "Żabka";
        gModel->Persons.Add(person);
        _DA_Obiekt object;
        object.Id = "{B1}";
        object.Name = "Dom";
        gModel->Objects.Add(object);
    }
    // Clears the global model so no entry carries over into the next test.
    void TearDown() override { ResetArchiveModel(); }
};

// Form 0 joins the set names with " | ", while forms 1 and 2 give one name each. An unknown ID
// gives empty text and is left out of the join.
TEST_F(DocumentModelTest, CategoryTextJoinsTheNamesThatAreSet) {
    struct Case {
        const char* category1;
        const char* category2;
        const char* both;
        const char* first;
        const char* second;
    };
    const Case cases[] = {
        {"{K1}", "{K2}", "Faktury | Zdrowie", "Faktury", "Zdrowie"},
        {"", "{K2}", "Zdrowie", "", "Zdrowie"},
        {"{K1}", "", "Faktury", "Faktury", ""},
        {"{deleted}", "{K2}", "Zdrowie", "", "Zdrowie"},
        {"", "", "", "", ""},
    };
    for (const Case& c : cases) {
        _DA_Item item;
        item.Category1 = c.category1;
        item.Category2 = c.category2;
        EXPECT_EQ(item.CategoryText(0), c.both) << c.category1 << c.category2;
        EXPECT_EQ(item.CategoryText(1), c.first);
        EXPECT_EQ(item.CategoryText(2), c.second);
    }
}

// An unknown person gives the fixed text ~wpis usuniety~ in its place. Rebuilding overwrites the
// stale text, and empty lists give empty texts.
TEST_F(DocumentModelTest, DisplayTextsNameThePersonsAndObjects) {
    _DA_Item item;
    item.PersonIds.Add("{O1}");
    item.PersonIds.Add("{gone}");
    item.PersonIds.Add("{O2}");
    item.ObjectIds.Add("{B1}");
    item.PersonsText = "stale";
    item.BuildDisplayTexts();
    EXPECT_EQ(item.PersonsText, "Kowalski Jan | ~wpis usuniety~ | Żabka");
    EXPECT_EQ(item.ObjectsText, "Dom");
    item.PersonIds.Clear();
    item.ObjectIds.Clear();
    item.BuildDisplayTexts();
    EXPECT_EQ(item.PersonsText, "");
    EXPECT_EQ(item.ObjectsText, "");
}

// The item gets a new ID and keeps its description fields, ValidityDate included. ValidityType,
// Priority and Favourite go back to the defaults of a new item, and the four lists are emptied.
TEST(_DA_Item, ResetForNextKeepsTheDescriptionAndDropsTheLists) {
    _DA_Item item;
    item.Name = "Umowa";
    item.Category1 = "{K1}";
    item.Category2 = "{K2}";
    item.Tags = "dom;";
    item.Photo = "{M}.jpg";
    item.DocIssuer = "Urząd";
    item.CustomValues[4] = "pięć";
    item.ValidityType = 2;
    item.ValidityDate = 40000;
    item.Priority = "0";
    item.Favourite = 1;
    item.Photos.Add(DocFile("a", "", "{A}.jpg"));
    item.Files.Add(DocFile("b", "", "{B}.pdf"));
    item.PersonIds.Add("{O1}");
    item.ObjectIds.Add("{B1}");
    const QString oldId = item.Id;

    item.ResetForNext();
    EXPECT_NE(item.Id, oldId);
    EXPECT_FALSE(item.Id.isEmpty());
    EXPECT_EQ(item.Name, "Umowa");
    EXPECT_EQ(item.Category1, "{K1}");
    EXPECT_EQ(item.Category2, "{K2}");
    EXPECT_EQ(item.Tags, "dom;");
    EXPECT_EQ(item.Photo, "{M}.jpg");
    EXPECT_EQ(item.DocIssuer, "Urząd");
    EXPECT_EQ(item.CustomValues[4], "pięć");
    EXPECT_EQ(item.ValidityDate, 40000);
    EXPECT_EQ(item.ValidityType, 0);
    EXPECT_EQ(item.Priority, "1");
    EXPECT_EQ(item.Favourite, 0);
    EXPECT_EQ(item.Photos.Count() + item.Files.Count() + item.PersonIds.Count() + item.ObjectIds.Count(), 0);
}

using DocumentFilesTest = ArchiveFoldersTest;

// AddFile returns 1 for an image added to Photos and 2 for any other file added to Files. The
// display name drops only the last extension, and the stored name keeps the extension's case.
TEST_F(DocumentFilesTest, AddFileCopiesImagesToPhotosAndOthersToFiles) {
    _DA_Item item;
    FailedCopies failed;
    EXPECT_EQ(item.AddFile(SourceFile("skan 1.JPG", "jpeg"), failed), 1);
    EXPECT_EQ(item.AddFile(SourceFile("umowa.final.pdf", "pdf"), failed), 2);
    ASSERT_EQ(item.Photos.Count(), 1);
    ASSERT_EQ(item.Files.Count(), 1);
    EXPECT_EQ(item.Photos.Item(0)->DisplayName, "skan 1");
    EXPECT_TRUE(item.Photos.Item(0)->StoredName.endsWith(".JPG"));
    EXPECT_EQ(ReadFile(item.Photos.Item(0)->FullPath()), "jpeg");
    EXPECT_EQ(item.Files.Item(0)->DisplayName, "umowa.final");
    EXPECT_EQ(ReadFile(item.Files.Item(0)->FullPath()), "pdf");
    EXPECT_TRUE(failed.IsEmpty());
}

// A source that cannot be copied returns 0, adds nothing and leaves a message naming the path and
// the reason.
TEST_F(DocumentFilesTest, AFileThatCannotBeCopiedIsNotAddedAndItsReasonIsKept) {
    _DA_Item item;
    FailedCopies failed;
    const QString missing = root_.path() + "/nie_ma.png";
    EXPECT_EQ(item.AddFile(missing, failed), 0);
    EXPECT_EQ(item.Photos.Count() + item.Files.Count(), 0);
    ASSERT_FALSE(failed.IsEmpty());
    EXPECT_EQ(failed.Message(),
              "Nie można skopiować pliku do archiwum:\n\n" + missing + " (plik lub folder nie istnieje)");
}

// The set mixes two copied files, a stored name with no file behind it, and one that leads out of
// the folder. Only the two copied files must go; the file outside stays, and the lists and Photo
// are left as they were.
TEST_F(DocumentFilesTest, DeleteStoredFilesRemovesEveryStoredFileAndKeepsTheLists) {
    _DA_Item item;
    FailedCopies failed;
    item.AddFile(SourceFile("a.jpg", "a"), failed);
    item.AddFile(SourceFile("b.pdf", "b"), failed);
    item.Photos.Add(DocFile("gone", "", "{missing}.jpg"));
    item.Files.Add(DocFile("outside", "", "../outside.txt"));
    WriteFile(root_.path() + "/outside.txt", "keep");
    item.Photo = item.Photos.Item(0)->StoredName;
    const QString photoPath = item.Photos.Item(0)->FullPath();
    const QString filePath = item.Files.Item(0)->FullPath();

    item.DeleteStoredFiles();
    EXPECT_FALSE(QFile::exists(photoPath));
    EXPECT_FALSE(QFile::exists(filePath));
    EXPECT_TRUE(QFile::exists(root_.path() + "/outside.txt"));
    EXPECT_EQ(item.Photos.Count(), 2);
    EXPECT_EQ(item.Files.Count(), 2);
    EXPECT_FALSE(item.Photo.isEmpty());
}

}  // namespace
