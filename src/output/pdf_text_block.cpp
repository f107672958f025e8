/*
 * Wraps text into lines, measuring each with the document's current font on its plain-letter form,
 * and writes the lines a fixed height apart, aligned within the box and optionally continuing on
 * new pages. PdfWriteTextBlock sets the font before PdfTextBlockLines measures anything, since
 * every width comes from the current font.
 */
#include "output/pdf_text_block.h"

#include "output/pdf_document.h"
#include "platform/text_helpers.h"

#include <vector>

namespace {

// A word of the text, or a line break (its word empty).
struct TextItem {
    QString Word;
    bool LineBreak = false;
};

// Each blank ends a word, even an empty one ("a  b" gives a, "", b); a line feed also adds a break
// item; a final word is kept only when it is not empty.
std::vector<TextItem> SplitTextItems(const QString& text) {
    std::vector<TextItem> items;
    QString word;
    for (const QChar c : text) {
        if (c == QLatin1Char(' ')) {
            items.push_back({word, false});
            word.clear();
        } else if (c == QLatin1Char('\n')) {
            items.push_back({word, false});
            items.push_back({QString(), true});
            word.clear();
        } else if (c != QLatin1Char('\r')) {
            word += c;
        }
    }
    if (!word.isEmpty()) items.push_back({word, false});
    return items;
}

// Widths are measured on the plain-letter form and cut to whole points.
int MeasuredWidth(const PdfDocument& pdf, const QString& line) {
    return static_cast<int>(pdf.TextWidth(TransliteratePolish(line)));
}

int AlignmentOffset(int alignment, int boxWidth, int lineWidth) {
    switch (alignment) {
        case kPdfAlignCenter:
            // Integer halving: a 101-point box and a 40-point line give an offset of 30.
            return (boxWidth - lineWidth) / 2;
        case kPdfAlignRight:
            return boxWidth - lineWidth;
        default:
            return 0;
    }
}

}  // namespace

QString TransliteratePolish(const QString& text) {
    static const QString polish = QStringLiteral("ąęóśłżźćńĄĘÓŚŁŻŹĆŃ");
    static const QString plain = QStringLiteral("aeoslzzcnAEOSLZZCN");
    QString result = text;
    for (QChar& c : result) {
        const qsizetype at = polish.indexOf(c);
        if (at >= 0) c = plain[at];
    }
    return result;
}

QStringList PdfTextBlockLines(const PdfDocument& pdf, const QString& text, int width) {
    QStringList lines;
    QString building;
    QString ready;
    for (const TextItem& item : SplitTextItems(text)) {
        // Every word carries its trailing blank, which counts in the measured width and so in the
        // width used to align every line but the last.
        if (!item.LineBreak) building += item.Word + QLatin1Char(' ');
        // When the words reach the box's width, the line before this word is emitted and the word
        // opens the next; a word that alone is wider than the box first emits an empty line.
        if (item.LineBreak || MeasuredWidth(pdf, building) >= width) {
            lines << ready;
            building = item.LineBreak ? QString() : item.Word + QLatin1Char(' ');
        }
        ready = building;
    }
    if (!building.isEmpty()) lines << TrimBlanks(building);
    return lines;
}

int PdfWriteTextBlock(PdfDocument& pdf, const PdfBox& box, quint32 color, double fontSize, const QString& text,
                      int alignment, const QString& fontName, bool italic, bool bold, bool pageBreak, int topMargin,
                      int bottomMargin) {
    pdf.SetTextColor(color);
    pdf.SetFont(fontName, fontSize, bold, italic);
    const int width = box.Width();
    int y = box.Top;
    for (const QString& line : PdfTextBlockLines(pdf, text, width)) {
        if (!line.isEmpty())
            pdf.TextOut(box.Left + AlignmentOffset(alignment, width, MeasuredWidth(pdf, line)), y, line);
        y += kPdfLineHeight;
        // This is checked after every line, the last included, so a block that ends at the margin
        // leaves a new empty page and returns topMargin.
        if (pageBreak && y >= pdf.PageHeight() - bottomMargin) {
            pdf.AddPage();
            y = topMargin;
        }
    }
    return y;
}
