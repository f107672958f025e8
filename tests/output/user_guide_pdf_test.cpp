/*
 * Tests WriteUserGuidePdf by writing guides from marked-up text and reading the PDF back through
 * PdfText, PdfImages, PdfPageSizes and PdfInfoField. The text uses "#" for the title, "##" for
 * chapters, "###" for sections, "-" for list items, ">" for notes and "![caption](file)" for
 * pictures. Each test writes into its own QTemporaryDir, which is removed when the test ends. The
 * checks cover the order of the text, page breaks (pages are split at form feeds), numbering, the
 * contents with its links, the outline, and refusal when a picture is missing. The last test
 * checks the guide built with the program against its source text.
 */
#include "output/user_guide_pdf.h"

#include "output/pdf_document.h"
#include "support/pdf_reading.h"

#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Gives an empty array when the file cannot be opened, so the byte checks that use it fail instead
// of stopping the test.
QByteArray FileBytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The last page (from 1) whose text has the line; 0 when none has.
int LastPageWithLine(const QStringList& pages, const QString& line) {
    // Counts down from the last page, so a line that appears more than once resolves to its latest
    // page. With pages {"A", "B\nA"} and line "A" this returns 2.
    for (int page = int(pages.size()); page >= 1; --page)
        if (pages[page - 1].split('\n').contains(line)) return page;
    return 0;
}

TEST(UserGuidePdfTest, TitleHeadingsAndParagraphsKeepTheirOrderAcrossPages) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath("przewodnik.pdf");
    // The "##" chapter is expected to come out numbered, as "1. Skanowanie".
    QString text = "# Przewodnik\n\nPierwszy akapit o archiwum.\n\n## Skanowanie\n";
    // Enough paragraphs to need a second page.
    for (int i = 1; i <= 80; ++i) text += QStringLiteral("Akapit numer %1 o skanowaniu dokumentów.\n").arg(i);
    text += "## Kopia danych\nOstatni akapit.\n";
    WriteUserGuidePdf(text, path);

    EXPECT_GE(PdfPageSizes(path).size(), 2u);
    const QString shown = PdfText(path, false);
    const int title = shown.indexOf("Przewodnik");
    const int first = shown.indexOf("Pierwszy akapit o archiwum.");
    // Takes the last occurrence, so an earlier mention of the heading, such as a contents line,
    // does not stand for the heading itself.
    const int scanning = shown.lastIndexOf("1. Skanowanie");
    const int last = shown.indexOf("Ostatni akapit.");
    EXPECT_GE(title, 0);
    EXPECT_LT(title, first);
    EXPECT_LT(first, scanning);
    EXPECT_LT(scanning, last);
    EXPECT_FALSE(shown.contains("## ")) << "markers are not printed";
    // The footer on the last page only.
    const QStringList pages = shown.split('\f');
    EXPECT_FALSE(pages.first().contains("Wydruk z programu: Dokarium"));
    EXPECT_TRUE(shown.contains("Wydruk z programu: Dokarium"));
}

TEST(UserGuidePdfTest, ChaptersAreNumberedAndTheContentsGiveTheirPagesWithLinksAndAnOutline) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath("przewodnik.pdf");
    QString text = "# Przewodnik\nWstęp.\n";
    const QStringList chapters = {"Okno główne", "Słowniki", "Poczta e-mail"};
    for (const QString& chapter : chapters) {
        text += "## " + chapter + "\n### Pierwsza część\n";
        for (int i = 1; i <= 50; ++i) text += QStringLiteral("Akapit %1 rozdziału %2.\n").arg(i).arg(chapter);
        text += "### Druga część\nKoniec rozdziału.\n";
    }
    WriteUserGuidePdf(text, path);

    // Three chapters of about 50 paragraphs each must fill at least four pages.
    const QStringList pages = PdfText(path, false).split('\f');
    ASSERT_GE(pages.size(), 4);
    EXPECT_EQ(LastPageWithLine(pages, "Spis treści"), 1);
    const QString contents = PdfText(path, true).split('\f').first();
    for (int n = 1; n <= chapters.size(); ++n) {
        const QString heading = QStringLiteral("%1. %2").arg(n).arg(chapters[n - 1]);
        // The chapter's heading after the contents, and its sections numbered within it.
        const int page = LastPageWithLine(pages, heading);
        ASSERT_GT(page, 0) << heading.toStdString();
        // Matches the heading, then dots or spaces, then the page number at the end of the line.
        // For example, "1. Okno główne ..... 2" captures 2, which must equal the last page
        // carrying that heading.
        const QRegularExpression entry(QRegularExpression::escape(heading) + "[ .]+(\\d+)\\s*$",
                                       QRegularExpression::MultilineOption);
        const QRegularExpressionMatch match = entry.match(contents);
        ASSERT_TRUE(match.hasMatch()) << heading.toStdString();
        EXPECT_EQ(match.captured(1).toInt(), page) << heading.toStdString();
        // Sections are numbered within their chapter, so the second section of chapter 2 reads
        // "2.2. Druga część".
        EXPECT_TRUE(pages.join('\n').contains(QStringLiteral("%1.2. Druga część").arg(n)));
    }
    // Each page carries its number at its foot.
    for (int page = 1; page <= pages.size() - 1; ++page)
        EXPECT_TRUE(pages[page - 1].split('\n').contains(QString::number(page))) << "page " << page;
    // A link from each line of the contents, and the outline shown on opening.
    const QByteArray bytes = FileBytes(path);
    // Exactly one link per chapter, three here, so only "##" chapters get a linked contents line.
    EXPECT_EQ(bytes.count("/Subtype /Link"), chapters.size());
    EXPECT_TRUE(bytes.contains("/PageMode /UseOutlines"));
}

TEST(UserGuidePdfTest, ListsNotesAndPicturesWithTheirCaptions) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QImage picture(400, 300, QImage::Format_RGB32);
    picture.fill(QColor(30, 90, 200));
    ASSERT_TRUE(picture.save(dir.filePath("okno.png")));
    const QString path = dir.filePath("przewodnik.pdf");
    WriteUserGuidePdf(
        "# Przewodnik\n## Okno\n- pierwsza pozycja\n- druga pozycja\n> Uwaga dla czytelnika.\n"
        "![Okno programu](okno.png)\nAkapit po rysunku.\n",
        path, dir.path());

    const QString shown = PdfText(path, false);
    for (const char* line : {"• pierwsza pozycja", "• druga pozycja", "Uwaga dla czytelnika.", "Rys. 1. Okno programu",
                             "Akapit po rysunku."})
        EXPECT_TRUE(shown.contains(QString::fromUtf8(line))) << line;
    EXPECT_FALSE(shown.contains("![")) << "markers are not printed";
    EXPECT_FALSE(shown.contains("> Uwaga"));
    const std::vector<PdfImageEntry> images = PdfImages(path);
    ASSERT_EQ(images.size(), 1u);
    // The picture keeps its pixel size of 400 by 300.
    EXPECT_EQ(images[0].Width, 400);
    EXPECT_EQ(images[0].Height, 300);
    EXPECT_LT(shown.indexOf("Rys. 1."), shown.indexOf("Akapit po rysunku."));
}

TEST(UserGuidePdfTest, AMissingPictureStopsTheGuideAndLeavesNoFile) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath("przewodnik.pdf");
    // A picture that cannot be found raises PdfError, and no partial PDF is left at the path.
    EXPECT_THROW(WriteUserGuidePdf("# Przewodnik\n![Brak](brak.png)\n", path, dir.path()), PdfError);
    EXPECT_FALSE(QFileInfo::exists(path));
}

TEST(UserGuidePdfTest, TheShippedGuideCoversEveryWindowWithItsPictures) {
    // The macro gives the build folder, which must end with a separator for the concatenation to
    // work.
    const QString guide = QStringLiteral(DOKARIUM_BIN_DIR) + "dk.pdf";
    const QString shown = PdfText(guide, false);
    for (const char* heading : {"Pierwsze kroki", "Okno główne", "Drzewo filtrów", "Wyszukiwanie",
                                "Dodawanie i usuwanie dokumentów", "Okno dokumentu", "Słowniki", "Skanowanie",
                                "Przeglądanie zdjęć", "Eksport do PDF", "Poczta e-mail", "Kopia danych i odtwarzanie",
                                "Ustawienia programu", "Gdzie program przechowuje dane", "Gdy coś pójdzie nie tak"})
        EXPECT_TRUE(shown.contains(QString::fromUtf8(heading))) << heading;
    EXPECT_EQ(PdfInfoField(guide, "Title"), QStringLiteral("Dokarium — przewodnik użytkownika"));
    // Every picture the text names is in the file.
    QFile source(QStringLiteral(DOKARIUM_SOURCE_DIR "resources/help/dk.txt"));
    ASSERT_TRUE(source.open(QIODevice::ReadOnly));
    // Counts the lines in the source text that start with "![". Each one must become exactly one
    // image in the shipped PDF.
    const int pictures = int(
        QString::fromUtf8(source.readAll()).count(QRegularExpression("^!\\[", QRegularExpression::MultilineOption)));
    EXPECT_GE(pictures, 15);
    EXPECT_EQ(int(PdfImages(guide).size()), pictures);
}

}  // namespace
