#pragma once

#include <QString>
#include <QStringList>
#include <QtGlobal>

class PdfDocument;

// Where a text block may run on the page, in points from the page's top-left
// corner. The bottom is kept for callers' bookkeeping: a block runs down to
// the page-break margin instead.
struct PdfBox {
    int Left = 0;
    int Top = 0;
    int Right = 0;
    int Bottom = 0;

    int Width() const { return Right - Left; }
};

// How each line of a block is placed within the box's width.
enum PdfAlignment { kPdfAlignLeft = 1, kPdfAlignCenter = 2, kPdfAlignRight = 3 };

// The height of every line a block writes, whatever its font and size.
inline constexpr int kPdfLineHeight = 13;

// The text with each Polish letter replaced by its plain one (ą by a, Ł by L,
// ...); every other character unchanged.
QString TransliteratePolish(const QString& text);

// The lines `text` is wrapped into in a box `width` points wide, in the
// current font of the document, as PdfWriteTextBlock writes them: each but
// the last keeps the blank after its last word, the last is trimmed, and an
// empty line (a word wider than the box, a line feed after a line feed)
// takes a line's height without printing.
QStringList PdfTextBlockLines(const PdfDocument& pdf, const QString& text, int width);

// Writes `text` word-wrapped into the box, starting at the box's top, in the
// font, size and colour (0x00BBGGRR) given, and returns the y below the last
// line written. Words are separated by single blanks (two blanks in a row
// keep an empty word between them, so both blanks print), a line feed breaks
// the line, carriage returns are dropped. A line is full when its width,
// measured on its plain-letter form, reaches the box's width; each line is
// placed by its own width. With `pageBreak`, a line that ends at or below
// the page height less `bottomMargin` continues on a new page at
// `topMargin`.
int PdfWriteTextBlock(PdfDocument& pdf, const PdfBox& box, quint32 color, double fontSize, const QString& text,
                      int alignment, const QString& fontName, bool italic, bool bold, bool pageBreak, int topMargin,
                      int bottomMargin);
