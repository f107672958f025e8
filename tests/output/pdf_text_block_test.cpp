/*
 * Tests TransliteratePolish and PdfWriteTextBlock. The fixture begins a document in SetUp; Write
 * lays out one block and returns the y below its last line; Words ends the document with EndDoc
 * and reads back the words and the page count, so Words must come after all writing. Line
 * positions are checked against kPdfLineHeight, which is 13 points in the traced numbers.
 */
#include "output/pdf_text_block.h"

#include "output/pdf_document.h"
#include "support/pdf_reading.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Only Polish letters are replaced, each by its plain Latin letter; other non-ASCII text is left
// as it is, and an empty string stays empty.
TEST(TransliteratePolish, ReplacesThePolishLettersOnly) {
    EXPECT_EQ(TransliteratePolish(QStringLiteral("ąęóśłżźćń ĄĘÓŚŁŻŹĆŃ")), QStringLiteral("aeoslzzcn AEOSLZZCN"));
    EXPECT_EQ(TransliteratePolish(QStringLiteral("Zürich, 50 €, ü")), QStringLiteral("Zürich, 50 €, ü"));
    EXPECT_EQ(TransliteratePolish(QString()), QString());
}

class TextBlock : public ::testing::Test {
protected:
    // Writes one block on a fresh document and reads its words back.
    int Write(const PdfBox& box, const QString& text, int alignment, bool bold = false, bool pageBreak = true) {
        // The two trailing 30s match the page-break test's trace: a line must end above 842 − 30,
        // and a new page starts at y 30.
        const int y = PdfWriteTextBlock(pdf, box, 0, 10, text, alignment, QStringLiteral("Tahoma"), false, bold,
                                        pageBreak, 30, 30);
        return y;
    }
    std::vector<PdfWord> Words() {
        const QString path = dir.filePath(QStringLiteral("blok.pdf"));
        pdf.EndDoc(path);
        // Words ends the document, so it can be called only once per test.
        pages = int(PdfPageSizes(path).size());
        return PdfWords(path);
    }

    QTemporaryDir dir;
    PdfDocument pdf;
    int pages = 0;

    void SetUp() override { pdf.BeginDoc(); }
};

// "aaaa ... " lines: with a box of 100 points, each line holds what fits.
TEST_F(TextBlock, WrapsAtBlanksByMeasuredWidthAndAdvancesByTheLineHeight) {
    pdf.SetFont(QStringLiteral("Tahoma"), 10);
    const QString word = QStringLiteral("Łódź");
    // Each word is counted together with the blank after it.
    const double wordWidth = pdf.TextWidth(QStringLiteral("Lodz "));
    // The box runs from x 50 to 150, which is 100 points, and a line must stay below that, hence
    // 99. With a word 24 points wide, 99 / 24 gives 4 words per line.
    const int perLine = int((100 - 1) / wordWidth);  // words whose measured line stays below 100
    const QString text = QStringList(12, word).join(QLatin1Char(' '));
    const int y = Write({50, 100, 150, 600}, text, kPdfAlignLeft);
    const std::vector<PdfWord> words = Words();
    ASSERT_EQ(words.size(), 12u);
    // This is the ceiling of 12 / perLine: with 4 per line, (12 + 3) / 4 = 3 lines, so y = 100 + 3
    // × kPdfLineHeight.
    const int lines = (12 + perLine - 1) / perLine;
    EXPECT_EQ(y, 100 + lines * kPdfLineHeight);
    for (size_t i = 0; i < words.size(); ++i) {
        EXPECT_EQ(words[i].Text, word);
        // Word i is on line i / perLine, and each line sits one line height below the one before.
        EXPECT_NEAR(words[i].YMin, 100 + int(i / perLine) * kPdfLineHeight, 1.0) << i;
        EXPECT_LE(words[i].XMax, 150.5);
    }
}

TEST_F(TextBlock, LineFeedsBreakCarriageReturnsVanishBlanksStay) {
    // "\r\n" is one break with the \r dropped, and "\n\n" leaves an empty line. Lines start at
    // 100, 113, 126 (empty) and 139, so y = 100 + 4 × 13 = 152.
    const int y = Write({50, 100, 545, 600}, QStringLiteral("pierwsza\r\ndruga\n\ntrzecia  czwarta"), kPdfAlignLeft);
    EXPECT_EQ(y, 100 + 4 * kPdfLineHeight);
    pdf.SetFont(QStringLiteral("Tahoma"), 10);
    // The block's font is set again here so that the blank is measured in the same face and size.
    const double blank = pdf.TextWidth(QStringLiteral(" "));
    const std::vector<PdfWord> words = Words();
    ASSERT_EQ(words.size(), 4u);
    EXPECT_NEAR(FindPdfWord(words, QStringLiteral("pierwsza")).YMin, 100, 1);
    EXPECT_NEAR(FindPdfWord(words, QStringLiteral("druga")).YMin, 113, 1);
    const PdfWord third = FindPdfWord(words, QStringLiteral("trzecia"));
    const PdfWord fourth = FindPdfWord(words, QStringLiteral("czwarta"));
    EXPECT_NEAR(third.YMin, 139, 1);
    // The two blanks between the words are kept, not collapsed, so the gap is two blank widths.
    EXPECT_NEAR(fourth.XMin - third.XMax, 2 * blank, 0.5);
}

TEST_F(TextBlock, EachLineIsAlignedByItsOwnWidth) {
    const QString text = QStringLiteral("Zaświadczenie o niekaralności wydane przez Krajowy Rejestr Karny w Gdańsku");
    Write({100, 100, 300, 600}, text, kPdfAlignCenter);
    // The right-aligned block goes on page 2 at the same y, so lines are told apart by page as
    // well as by y.
    pdf.AddPage();
    Write({100, 100, 300, 600}, text, kPdfAlignRight);
    pdf.SetFont(QStringLiteral("Tahoma"), 10);
    const double blank = pdf.TextWidth(QStringLiteral(" "));

    const std::vector<PdfWord> words = Words();
    // Lines of each page: their left and right ends.
    std::map<std::pair<int, int>, std::pair<double, double>> lines;
    for (const PdfWord& word : words) {
        // Words of one line share a rounded YMin, and the entry keeps the line's leftmost and
        // rightmost ends.
        auto key = std::make_pair(word.Page, int(word.YMin + 0.5));
        auto [found, added] = lines.try_emplace(key, word.XMin, word.XMax);
        if (!added)
            found->second = {std::min(found->second.first, word.XMin), std::max(found->second.second, word.XMax)};
    }
    ASSERT_GE(lines.size(), 4u);
    int lastPage1 = 0;
    for (const auto& [key, ends] : lines)
        if (key.first == 1) lastPage1 = std::max(lastPage1, key.second);
    for (const auto& [key, ends] : lines) {
        // The map is ordered by page and then by y, so its last key is page 2's last line; page
        // 1's last line was found above.
        const bool last = key.first == 1 ? key.second == lastPage1 : key.second == lines.rbegin()->first.second;
        // Lines before the last keep their trailing blank in the width that
        // placed them; the last is trimmed first.
        const double trailing = last ? 0 : blank;
        if (key.first == 1)
            EXPECT_NEAR((ends.first + ends.second + trailing) / 2, 200, 1.5) << key.second;
        else
            EXPECT_NEAR(ends.second + trailing, 300, 1.5) << key.second;
    }
}

TEST_F(TextBlock, ALineEndingNearTheBottomContinuesOnANewPage) {
    QStringList many;
    for (int i = 1; i <= 70; ++i) many << QStringLiteral("wiersz%1").arg(i);
    const int y = Write({50, 50, 545, 600}, many.join(QLatin1Char('\n')), kPdfAlignLeft);
    // 842 - 30 = 812: the line at y 804 ends at 817, the next one starts the
    // new page at 30.
    const std::vector<PdfWord> words = Words();
    EXPECT_EQ(pages, 2);
    const PdfWord lastOnFirst = FindPdfWord(words, QStringLiteral("wiersz59"));
    EXPECT_EQ(lastOnFirst.Page, 1);
    EXPECT_NEAR(lastOnFirst.YMin, 50 + 58 * 13, 1);
    const PdfWord firstOnSecond = FindPdfWord(words, QStringLiteral("wiersz60"));
    EXPECT_EQ(firstOnSecond.Page, 2);
    EXPECT_NEAR(firstOnSecond.YMin, 30, 1);
    EXPECT_EQ(y, 30 + 11 * 13);
}

TEST_F(TextBlock, WithoutPageBreaksTheTextRunsOn) {
    // Starting at 800, the lines pass the page-break limit, yet with pageBreak false all three
    // stay on page 1 and y = 800 + 3 × 13 = 839.
    const int y = Write({50, 800, 545, 600}, QStringLiteral("a\nb\nc"), kPdfAlignLeft, false, false);
    EXPECT_EQ(y, 800 + 3 * 13);
    Words();
    EXPECT_EQ(pages, 1);
}

}  // namespace
