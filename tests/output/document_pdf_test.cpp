/*
 * Tests the PDF description that WriteDocumentPdf makes of one document. The fixture puts the
 * settings and export folders in the temporary root and fills the global model with one person,
 * one object and two categories, so that document fields can refer to them by id. Each test builds
 * a document, writes it to the path ExportPdfPath gives, and reads the file back. The checks cover
 * word positions in points on an A4 page, page sizes, fonts, info fields and the ink of rendered
 * pages. Page breaks, the footer's place, photo pages, file names and priority words are checked
 * the same way.
 */
#include "output/document_pdf.h"

#include "data/archive_folders_fixture.h"
#include "data/document.h"
#include "output/pdf_document.h"
#include "support/pdf_reading.h"
#include "support/private_home.h"

#include <QImage>

#include <gtest/gtest.h>

#include <set>

namespace {

// How far the picture's colour bleeds into its white margin in the JPEG.
constexpr int kJpegBleed = 4;

// Runs on the archive folders fixture, which provides root_ and filesFolder_ and sets up the
// global model that each test fills.
class DocumentPdf : public ArchiveFoldersTest {
protected:
    void SetUp() override {
        // The base SetUp runs first because root_, used for both folders below, is made there.
        ArchiveFoldersTest::SetUp();
        gSettingsFolder = root_.path() + QStringLiteral("/ustawienia/");
        gExportFolder = root_.path() + QStringLiteral("/Eksport/");
        ASSERT_TRUE(QDir().mkpath(gSettingsFolder));
        ASSERT_TRUE(QDir().mkpath(gExportFolder));

        // The ids {P1}, {O1}, {K1} and {K2} are the ones Full() refers to. Any other id it uses
        // has no entry here.
        _DA_Osoba person;
        person.Id = QStringLiteral("{P1}");
        person.FirstName = QStringLiteral("Żaneta");
        person.Surname = QStringLiteral("Kowalska");
        gModel->Persons.Add(person);
        _DA_Obiekt object;
        object.Id = QStringLiteral("{O1}");
        object.Name = QStringLiteral("Mieszkanie");
        gModel->Objects.Add(object);
        // Both names are plain ASCII, so reading them as Latin-1 gives the same text as UTF-8
        // would.
        for (const auto& [id, name] : {std::pair{"{K1}", "Finanse"}, {"{K2}", "Podatki"}}) {
            _DA_Kategoria category;
            category.Id = QString::fromLatin1(id);
            category.Name = QString::fromLatin1(name);
            gModel->Categories.Add(category);
        }
    }
    void TearDown() override {
        // The model and both folder globals are cleared before the base TearDown removes root_, so
        // the next test starts from empty globals.
        gModel->ClearAll();
        gSettingsFolder.clear();
        gExportFolder.clear();
        ArchiveFoldersTest::TearDown();
    }

    // Every field except the name keeps its default, which shows what the description prints for
    // an otherwise empty document.
    static _DA_Item NameOnly(const QString& name) {
        _DA_Item document;
        document.Name = name;
        return document;
    }

    // Every row the description has.
    static _DA_Item Full() {
        _DA_Item document = NameOnly(QStringLiteral("Umowa najmu"));
        document.Priority = QStringLiteral("0");
        document.PersonIds.Add(QStringLiteral("{P1}"));
        // This person id has no person in the model. The expected rows show the word "~wpis" in
        // its place at y 104.
        document.PersonIds.Add(QStringLiteral("{USUNIETA}"));
        document.ObjectIds.Add(QStringLiteral("{O1}"));
        document.Category1 = QStringLiteral("{K1}");
        document.Category2 = QStringLiteral("{K2}");
        document.DocNumber = QStringLiteral("NR-17");
        document.DocDate = QStringLiteral("01-02-2020");
        document.DocPlace = QStringLiteral("Gdańsk");
        document.DocIssuer = QStringLiteral("Urząd");
        document.ValidityType = 1;
        document.Tags = QStringLiteral("najem;mieszkanie");
        // The "\r\n" line break must give two lines ("pierwsza" at 310, "druga" at 323) and leave
        // no '\r' in the PDF's text.
        document.Remarks = QStringLiteral("pierwsza\r\ndruga");
        document.CustomLabels[2] = QStringLiteral("Kaucja");
        document.CustomValues[2] = QStringLiteral("3000");
        // A custom label with no value; the test expects no "Pusta:" row at all.
        document.CustomLabels[3] = QStringLiteral("Pusta");
        P_DocFile file;
        file.DisplayName = QStringLiteral("aneks");
        document.Files.Add(file);
        return document;
    }

    QString Write(const _DA_Item& document) {
        // The path depends only on the name, so a test can check the file name separately from the
        // content.
        const QString path = ExportPdfPath(document.Name);
        WriteDocumentPdf(document, gModel->Persons, gModel->Objects, path);
        return path;
    }

    void AddPhoto(_DA_Item& document, int width, int height) {
        // A solid colour is enough here, since only the page count, the image pages and the ink
        // bounds are checked.
        QImage image(width, height, QImage::Format_RGB32);
        image.fill(QColor(40, 80, 160));
        P_DocFile photo;
        // The stored name takes the number of photos already added, so the photos of one document
        // get {F0}.jpg, {F1}.jpg and so on.
        photo.StoredName = QStringLiteral("{F%1}.jpg").arg(document.Photos.Count());
        ASSERT_TRUE(image.save(filesFolder_ + photo.StoredName, "JPEG", 90));
        document.Photos.Add(photo);
    }
};

// An x of -1 checks only the row. This is used where the word's left edge depends on the words
// before it on its line.
struct Placed {
    const char* text;
    double x;  // the word's left edge; right-aligned labels give their right edge as -x
    double y;
};

// Rows, gaps and indents from the top: name 50 (+13 +15), list headings at
// 50 and items at 70, labels right-aligned up to 170, values from 175.
TEST_F(DocumentPdf, EveryRowInItsPlace) {
    // The file goes to the export folder under the document's name with ".pdf" added.
    const QString path = Write(Full());
    EXPECT_EQ(path, gExportFolder + QStringLiteral("Umowa najmu.pdf"));
    const std::vector<PdfWord> words = PdfWords(path);
    // The groups are separated by a gap of 10. For example, "Mieszkanie" at 130 ends at 143, so
    // "Priorytet:" stands at 153. "Podatki" at 179 ends at 192, so the document number row is at
    // 202.
    const Placed expected[] = {
        {"Umowa", 50, 50},         {"Dotyczy", 50, 78},      {"Kowalska", 70, 91},
        {"~wpis", 70, 104},        {"obiektów:", -1, 117},   {"Mieszkanie", 70, 130},
        {"Priorytet:", -170, 153}, {"wysoki", 175, 153},     {"#1:", -170, 166},
        {"Finanse", 175, 166},     {"#2:", -170, 179},       {"Podatki", 175, 179},
        {"dokumentu:", -170, 202}, {"NR-17", 175, 202},      {"wystawienia:", -170, 215},
        {"01-02-2020", 175, 215},  {"Miejsce:", -170, 228},  {"Gdańsk", 175, 228},
        {"Wystawca:", -170, 241},  {"Urząd", 175, 241},      {"Ważność:", -170, 264},
        {"bezterminowo", -1, 264}, {"kluczowe:", -170, 287}, {"najem;mieszkanie", 175, 287},
        {"Uwagi:", -170, 310},     {"pierwsza", 175, 310},   {"druga", 175, 323},
        {"Kaucja:", -170, 346},    {"3000", 175, 346},       {"Lista", 50, 369},
        {"aneks", 70, 382},        {"Wydruk", 50, 819},      {"www.dokarium.example", -545, 819},
    };
    for (const Placed& p : expected) {
        SCOPED_TRACE(p.text);
        // FindPdfWord reports page 0 for a word it cannot find, so a missing word fails the page
        // check.
        const PdfWord word = FindPdfWord(words, QString::fromUtf8(p.text));
        ASSERT_EQ(word.Page, 1);
        EXPECT_NEAR(word.YMin, p.y, 1.0);
        if (p.x > 0) {
            EXPECT_NEAR(word.XMin, p.x, 0.5);
        }
        if (p.x < -1) {
            EXPECT_NEAR(word.XMax, -p.x, 1.0);
        }
    }
    // Page 0 means the word is nowhere in the file.
    EXPECT_EQ(FindPdfWord(words, QStringLiteral("Pusta:")).Page, 0);  // an own field without a value
    // One page of 595 by 842 points, the A4 size.
    EXPECT_EQ(PdfPageSizes(path), std::vector<QSizeF>{QSizeF(595, 842)});
    EXPECT_EQ(PdfInfoField(path, QStringLiteral("Subject")), QStringLiteral("Umowa najmu"));
    EXPECT_EQ(PdfInfoField(path, QStringLiteral("Author")), QStringLiteral("Dokarium [www.dokarium.example]"));
    EXPECT_FALSE(PdfText(path).contains(QLatin1Char('\r')));
    // Each font is checked on its own, so the failure message names the font that was not
    // embedded.
    for (const PdfFontEntry& font : PdfFonts(path)) EXPECT_TRUE(font.Embedded) << font.Name.toStdString();

    // The footer's rule 25 points above the bottom, from x 50 to 545.
    const QImage page = RenderPdfPage(path, 1);
    // The strip from y 812 to 819 is cut out and its ink bounds are moved back into page
    // coordinates. The rendered pixels are compared directly with the point values.
    const QRect rule = InkBounds(page.copy(0, 812, page.width(), 8)).translated(0, 812);
    EXPECT_NEAR(rule.center().y(), 817, 1);
    EXPECT_NEAR(rule.left(), 50, 1.5);
    EXPECT_NEAR(rule.right(), 545, 1.5);
}

TEST_F(DocumentPdf, ANameOnlyStillHasPriorityValidityAndFooter) {
    _DA_Item document = NameOnly(QStringLiteral("Paragon"));
    // This is a priority with no word. The row still appears, with an empty value.
    document.Priority = QStringLiteral("7");
    QStringList placed;
    // Each word becomes "page text@rounded top", so a single list comparison checks the order, the
    // pages and the rows. The name is at 50, then 50 + 13 + 15 + 10 = 88 for the priority row and
    // 101 for the validity row.
    for (const PdfWord& word : PdfWords(Write(document)))
        placed << QStringLiteral("%1 %2@%3").arg(word.Page).arg(word.Text).arg(qRound(word.YMin));
    // An empty value still takes its label's line.
    EXPECT_EQ(placed, (QStringList{"1 Paragon@50", "1 Priorytet:@88", "1 Ważność:@101", "1 nie@101", "1 dotyczy@101",
                                   "1 Wydruk@819", "1 z@819", "1 programu:@819", "1 Dokarium@819",
                                   "1 www.dokarium.example@819"}));
}

TEST_F(DocumentPdf, ALongNameWrapsInBoldLines) {
    const QString name = QStringLiteral(
        "Zaświadczenie o niekaralności wydane przez Krajowy Rejestr Karny dla potrzeb postępowania "
        "przetargowego na dostawę sprzętu komputerowego");
    const QString path = Write(NameOnly(name));
    const std::vector<PdfWord> words = PdfWords(path);
    std::set<int> lineTops;
    for (const PdfWord& word : words) {
        // This assumes the words come in reading order: the first word below 100 ends the name's
        // lines.
        if (word.YMin > 100) break;
        lineTops.insert(int(word.YMin + 0.5));
        // 545 is the right edge of the text area, with half a point allowed for rounding.
        EXPECT_LE(word.XMax, 545.5);
    }
    const int lines = int(lineTops.size());
    ASSERT_GE(lines, 2);
    std::set<int> expected;
    // Each wrapped line sits 13 below the last. With two lines the tops are 50 and 63, and the
    // priority row is at 50 + 26 + 15 + 10 = 101.
    for (int i = 0; i < lines; ++i) expected.insert(50 + 13 * i);
    EXPECT_EQ(lineTops, expected);
    // Below the name's last line: + 13, the gap of 15 and the gap of 10.
    EXPECT_NEAR(FindPdfWord(words, QStringLiteral("Priorytet:")).YMin, 50 + lines * 13 + 15 + 10, 1);
    bool bold = false;
    // The font list is searched for any name containing "Bold".
    for (const PdfFontEntry& font : PdfFonts(path)) bold |= font.Name.contains(QStringLiteral("Bold"));
    EXPECT_TRUE(bold);
}

// 70 attached files run past the first page: the list goes on at y 30 of
// the second and the footer is on that one only.
TEST_F(DocumentPdf, ADescriptionSpillsOntoAnotherPageWithTheFooterOnTheLast) {
    _DA_Item document = NameOnly(QStringLiteral("Segregator"));
    for (int i = 1; i <= 70; ++i) {
        P_DocFile file;
        file.DisplayName = QStringLiteral("plik%1").arg(i);
        document.Files.Add(file);
    }
    // 124 + 52 * 13 = 800, which still fits above the break line at 812. File 53 would start at
    // 813, so it begins page 2 at y 30.
    const QString path = Write(document);
    EXPECT_EQ(PdfPageSizes(path).size(), 2u);
    const std::vector<PdfWord> words = PdfWords(path);
    // Heading at 50+13+15+10+13+13+10 = 124; file n at 124 + 13n until 812.
    EXPECT_NEAR(FindPdfWord(words, QStringLiteral("plik52")).YMin, 124 + 52 * 13, 1);
    EXPECT_EQ(FindPdfWord(words, QStringLiteral("plik52")).Page, 1);
    const PdfWord next = FindPdfWord(words, QStringLiteral("plik53"));
    EXPECT_EQ(next.Page, 2);
    EXPECT_NEAR(next.YMin, 30, 1);
    EXPECT_EQ(FindPdfWord(words, QStringLiteral("Wydruk"), 1).Page, 0);
    EXPECT_EQ(FindPdfWord(words, QStringLiteral("Wydruk"), 2).Page, 2);
    // Page 1 has no ink at the footer's rule, since the footer is only on the last page.
    EXPECT_TRUE(InkBounds(RenderPdfPage(path, 1).copy(0, 812, 595, 8)).isEmpty());
}

// A row whose label starts just above the break line keeps its value beside
// it; the page turns after the value.
TEST_F(DocumentPdf, ARowAtThePageBottomStaysTogether) {
    _DA_Item document = NameOnly(QStringLiteral("Notatki"));
    QStringList remarks;
    for (int i = 1; i <= 52; ++i) remarks << QStringLiteral("uwaga%1").arg(i);
    // With a gap of 10 after the remarks, the custom row starts at 810, just above the break line
    // at 812.
    document.Remarks = remarks.join(QLatin1Char('\n'));  // ends at 124 + 52 * 13 = 800
    document.CustomLabels[0] = QStringLiteral("Etykieta");
    document.CustomValues[0] = QStringLiteral("wartość");
    P_DocFile file;
    file.DisplayName = QStringLiteral("zalacznik");
    document.Files.Add(file);
    const QString path = Write(document);

    const std::vector<PdfWord> words = PdfWords(path);
    const PdfWord label = FindPdfWord(words, QStringLiteral("Etykieta:"));
    const PdfWord value = FindPdfWord(words, QStringLiteral("wartość"));
    EXPECT_EQ(label.Page, 1);
    EXPECT_EQ(value.Page, 1);
    EXPECT_NEAR(label.YMin, 810, 1);
    EXPECT_NEAR(value.YMin, 810, 1);
    // The files list is the next group, and it is the first thing on page 2.
    EXPECT_EQ(FindPdfWord(words, QStringLiteral("zalacznik")).Page, 2);
    EXPECT_EQ(PdfPageSizes(path).size(), 2u);
}

// A label that wraps over three lines, starting at y 817 (below the break
// line, where a gap left it): its lines would run past the page's edge, so
// the label and its value start the next page together.
TEST_F(DocumentPdf, AWrappedLabelThatDoesNotFitMovesToTheNextPageWithItsValue) {
    _DA_Item document = NameOnly(QStringLiteral("Polisa"));
    document.Category1 = QStringLiteral("{K1}");
    document.Tags = QStringLiteral("dom");
    QStringList remarks;
    for (int i = 1; i <= 49; ++i) remarks << QStringLiteral("uwaga%1").arg(i);
    // 50 +13 +15 +10, priority, category 1, gap, validity, gap, keywords, gap:
    // the remarks start at 170 and end at 170 + 49 * 13 = 807; a gap, 817.
    document.Remarks = remarks.join(QLatin1Char('\n'));
    const QString label = QStringLiteral("Numer polisy ubezpieczeniowej mieszkania");
    document.CustomLabels[0] = label;
    document.CustomValues[0] = QStringLiteral("PL-2024-77");
    const QString path = Write(document);

    const std::vector<PdfWord> words = PdfWords(path);
    const std::vector<QSizeF> pages = PdfPageSizes(path);
    ASSERT_EQ(pages.size(), 2u);
    EXPECT_EQ(FindPdfWord(words, QStringLiteral("uwaga49")).Page, 1);
    double top = 1e9, bottom = 0;
    for (const QString& word : (label + QLatin1Char(':')).split(QLatin1Char(' '))) {
        const PdfWord found = FindPdfWord(words, word);
        ASSERT_EQ(found.Page, 2) << word.toStdString();
        // Page 2 also keeps 30 points free at its bottom: no label line may end below height - 30,
        // which is 812.
        EXPECT_LE(found.YMax, pages[1].height() - 30) << word.toStdString();
        top = std::min(top, found.YMin);
        bottom = std::max(bottom, found.YMax);
    }
    EXPECT_NEAR(top, 30, 1);
    // A bottom below 56 means the label reached past its second line.
    EXPECT_GT(bottom, 30 + 2 * 13);  // the label did wrap
    const PdfWord value = FindPdfWord(words, QStringLiteral("PL-2024-77"));
    EXPECT_EQ(value.Page, 2);
    EXPECT_NEAR(value.YMin, 30, 1);
}

TEST_F(DocumentPdf, EachPhotoGetsAPageOfItsOwnFittedToA4) {
    _DA_Item document = NameOnly(QStringLiteral("Zdjęcia"));
    AddPhoto(document, 400, 300);
    AddPhoto(document, 2000, 1000);
    AddPhoto(document, 300, 500);
    const QString path = Write(document);
    // One description page plus one page per photo, all A4: four pages in all.
    EXPECT_EQ(PdfPageSizes(path), std::vector<QSizeF>(4, QSizeF(595, 842)));
    const std::vector<PdfImageEntry> images = PdfImages(path);
    ASSERT_EQ(images.size(), 3u);
    // The images are in the order they were added, one per page from page 2 on.
    for (int i = 0; i < 3; ++i) EXPECT_EQ(images[i].Page, i + 2);
    // Never enlarged, at the top, centred across: 410 wide at x 92.
    const QRect ink = InkBounds(RenderPdfPage(path, 2));
    // A 400 by 300 photo becomes 410 wide with its white margin, and (595 - 410) / 2 = 92.5 places
    // it at x 92. The colour starts 5 past that because of the margin, give or take the JPEG
    // bleed.
    EXPECT_NEAR(ink.left(), 92 + 5, kJpegBleed);
    EXPECT_NEAR(ink.top(), 5, kJpegBleed);
    // With photo pages added, the footer is still found on the description page.
    EXPECT_EQ(FindPdfWord(PdfWords(path), QStringLiteral("Wydruk"), 1).Page, 1);
}

TEST_F(DocumentPdf, ANameIsMadeSafeForTheFileName) {
    // Characters that cannot be in a file name ("/" and ":") become "_". An empty name gets a
    // fixed file name.
    EXPECT_EQ(ExportPdfPath(QStringLiteral("Faktura 3/2020: prąd")), gExportFolder + "Faktura 3_2020_ prąd.pdf");
    EXPECT_EQ(ExportPdfPath(QString()), gExportFolder + "dokariumEksport.pdf");
    const QString path = Write(NameOnly(QStringLiteral("Faktura 3/2020: prąd")));
    EXPECT_TRUE(QFile::exists(path));
    // The info Subject keeps the name as it was, unchanged by the file-name rules.
    EXPECT_EQ(PdfInfoField(path, QStringLiteral("Subject")), QStringLiteral("Faktura 3/2020: prąd"));
}

TEST_F(DocumentPdf, PriorityWords) {
    const std::pair<const char*, const char*> cases[] = {
        {"0", "wysoki"}, {"1", "normalny"}, {"2", "niski"}, {"3", ""}, {"", ""}};
    for (const auto& [priority, text] : cases) {
        _DA_Item document;
        document.Priority = QString::fromLatin1(priority);
        EXPECT_EQ(PriorityText(document), QString::fromUtf8(text)) << priority;
    }
}

}  // namespace
