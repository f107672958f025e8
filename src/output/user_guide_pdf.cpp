/*
 * Turns a markdown-like guide text into a paged A4 PDF. ParseGuide makes one block per non-blank
 * line, with chapters, sections and pictures numbered as they come. GuideLayout then writes the
 * blocks top-down, tracking the current height Y and starting a new page whenever the next piece
 * does not fit. The same layout runs twice, so the table of contents shows the chapter pages,
 * links to the chapters and has an outline. Pictures are measured from their files in both runs,
 * but embedded only in the second.
 */
#include "output/user_guide_pdf.h"

#include "output/document_pdf.h"
#include "output/pdf_document.h"
#include "output/pdf_text_block.h"

#include <QDir>
#include <QImageReader>
#include <QRegularExpression>
#include <QStringList>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

const QString kFont = QStringLiteral("Tahoma");
constexpr quint32 kBlack = 0;
constexpr quint32 kHeadingColour = 0x723708;  // the program's text colour, RGB (8, 55, 114)
constexpr quint32 kGrey = 0x707070;
constexpr quint32 kRuleColour = 0xC8C8C8;

// The page's writing area, in points from its top-left corner.
constexpr double kLeft = 56;
// A 56-point margin on either side; the bottom leaves room for the page number drawn 44 points
// above the page's edge.
constexpr double kRight = PdfDocument::kA4Width - 56;
constexpr double kTop = 56;
constexpr double kBottom = PdfDocument::kA4Height - 64;
constexpr double kPageNumberTop = PdfDocument::kA4Height - 44;

constexpr double kBulletIndent = 16;
constexpr double kNoteIndent = 14;
// Screenshots are shown at 96 pixels to the inch at most.
constexpr double kPointsPerPixel = 0.75;
constexpr double kImageMaxHeight = 330;
constexpr double kHeadingKeepsBelow = 50;  // room a heading needs below it on its page

enum class Kind { Title, Chapter, Section, Paragraph, Bullet, Note, Picture };

// One line of the guide. `picture` is empty except for Kind::Picture.
struct Block {
    Kind kind = Kind::Paragraph;
    QString text;     // what is printed; a picture's caption
    QString picture;  // a picture's file name
};

struct TextStyle {
    double size;
    bool bold;
    bool italic;
    quint32 colour;
    double lineHeight;
};

constexpr TextStyle kTitleStyle{22, true, false, kHeadingColour, 28};
constexpr TextStyle kChapterStyle{15, true, false, kHeadingColour, 20};
constexpr TextStyle kSectionStyle{11.5, true, false, kHeadingColour, 16};
constexpr TextStyle kBodyStyle{10, false, false, kBlack, 14.5};
constexpr TextStyle kNoteStyle{9.5, false, true, kBlack, 13.5};
constexpr TextStyle kCaptionStyle{8.5, false, true, kGrey, 12};
constexpr TextStyle kPageNumberStyle{8, false, false, kGrey, 10};

// Lines are trimmed and blank ones skipped, so every other line is a block of its own. Sections
// restart at 1 after each chapter: "## Start" becomes "1. Start", and a following "### Files"
// becomes "1.1. Files". Pictures are numbered through the whole guide.
std::vector<Block> ParseGuide(const QString& text) {
    // Only a line that is wholly "![caption](file)" is a picture; the caption may be empty, the
    // file name may not.
    static const QRegularExpression picture(QStringLiteral("^!\\[(.*)\\]\\((.+)\\)$"));
    std::vector<Block> blocks;
    int chapter = 0, section = 0, pictures = 0;
    for (const QString& raw : text.split(QLatin1Char('\n'))) {
        const QString line = raw.trimmed();
        if (line.isEmpty()) continue;
        Block block;
        if (line.startsWith(QStringLiteral("### "))) {
            block = {Kind::Section, QStringLiteral("%1.%2. ").arg(chapter).arg(++section) + line.mid(4), {}};
        } else if (line.startsWith(QStringLiteral("## "))) {
            section = 0;
            block = {Kind::Chapter, QStringLiteral("%1. ").arg(++chapter) + line.mid(3), {}};
        } else if (line.startsWith(QStringLiteral("# "))) {
            block = {Kind::Title, line.mid(2), {}};
        } else if (line.startsWith(QStringLiteral("- "))) {
            block = {Kind::Bullet, line.mid(2), {}};
        } else if (line.startsWith(QStringLiteral("> "))) {
            block = {Kind::Note, line.mid(2), {}};
        } else if (const QRegularExpressionMatch match = picture.match(line); match.hasMatch()) {
            block = {Kind::Picture, QStringLiteral("Rys. %1. ").arg(++pictures) + match.captured(1), match.captured(2)};
        } else {
            block = {Kind::Paragraph, line, {}};
        }
        blocks.push_back(block);
    }
    return blocks;
}

// Lays the blocks out on the document's pages. The first run over a scratch
// document learns on which page each chapter begins; the second writes the
// guide with those pages in its table of contents.
class GuideLayout {
public:
    GuideLayout(PdfDocument& pdf, const QString& imageFolder, bool final, std::vector<int> chapterPages)
        : Pdf(pdf), ImageFolder(imageFolder), Final(final), KnownChapterPages(std::move(chapterPages)) {}

    // The first page gets its number before anything is written. The contents go in just before
    // the first chapter, after any title and introduction; a guide without chapters has no
    // contents.
    void Run(const std::vector<Block>& blocks) {
        NumberPage();
        bool contentsWritten = false;
        for (size_t i = 0; i < blocks.size(); ++i) {
            const Block& block = blocks[i];
            const Block* next = i + 1 < blocks.size() ? &blocks[i + 1] : nullptr;
            if (block.kind == Kind::Chapter && !contentsWritten) {
                WriteContents(blocks);
                contentsWritten = true;
            }
            switch (block.kind) {
                case Kind::Title:
                    WriteTitle(block.text);
                    break;
                case Kind::Chapter:
                case Kind::Section:
                    WriteHeading(block, next);
                    break;
                case Kind::Paragraph:
                    WriteLines(block.text, kBodyStyle, kLeft, kRight);
                    Y += 6;
                    break;
                case Kind::Bullet:
                    WriteBullet(block.text);
                    // 2 points between bullets of one list, 7 after the last one.
                    Y += next && next->kind == Kind::Bullet ? 2 : 7;
                    break;
                case Kind::Note:
                    WriteNote(block.text);
                    break;
                case Kind::Picture:
                    WritePicture(block);
                    break;
            }
        }
        // Destinations are recorded only in the final run, so only that run can link the contents
        // lines.
        if (Final) LinkContents();
    }

    // The one-based page number of each chapter heading, in order. The measuring run fills it for
    // the final run.
    std::vector<int> ChapterPages;

private:
    void UseStyle(const TextStyle& style) {
        Pdf.SetTextColor(style.colour);
        Pdf.SetFont(kFont, style.size, style.bold, style.italic);
    }

    void NewPage() {
        Pdf.AddPage();
        Y = kTop;
        NumberPage();
    }

    // Called right after AddPage, so PageCount is the number of the page being started; it is
    // centred on the page.
    void NumberPage() {
        UseStyle(kPageNumberStyle);
        const QString number = QString::number(Pdf.PageCount());
        Pdf.TextOut((PdfDocument::kA4Width - Pdf.TextWidth(number)) / 2, kPageNumberTop, number);
    }

    // A new page unless `height` fits below Y on this one.
    void Room(double height) {
        // A new page only below its top, so a piece taller than a whole page is written onto the
        // fresh page rather than opening blank page after blank page.
        if (Y + height > kBottom && Y > kTop) NewPage();
    }

    void Rule(double y, double left, double right, quint32 colour, double width) {
        Pdf.SetStrokeColor(colour);
        Pdf.SetLineWidth(width);
        Pdf.SetSolidLine();
        Pdf.MoveTo(left, y);
        Pdf.LineTo(right, y);
        Pdf.Stroke();
    }

    QStringList Lines(const QString& text, const TextStyle& style, double left, double right) {
        UseStyle(style);
        // The wrap width is truncated to whole points.
        QStringList lines = PdfWrapText(Pdf, text, static_cast<int>(right - left));
        // A word wider than the line comes after an empty line of its own.
        if (lines.size() > 1 && lines.first().isEmpty()) lines.removeFirst();
        return lines;
    }

    // Writes the text's lines from Y down, each on the page it fits on.
    void WriteLines(const QString& text, const TextStyle& style, double left, double right) {
        const QStringList lines = Lines(text, style, left, right);
        for (const QString& line : lines) {
            Room(style.lineHeight);
            UseStyle(style);
            // Centres the text in its line box, taking a glyph's height as 1.2 × size: for body
            // text (14.5 − 12) / 2 = 1.25 points down.
            Pdf.TextOut(left, Y + (style.lineHeight - style.size * 1.2) / 2, line);
            Y += style.lineHeight;
        }
    }

    double LinesHeight(const QString& text, const TextStyle& style, double left, double right, int atMost) {
        // At most `atMost` lines are counted; headings ask for room for 3 at most.
        return std::min<qsizetype>(Lines(text, style, left, right).size(), atMost) * style.lineHeight;
    }

    void WriteTitle(const QString& text) {
        WriteLines(text, kTitleStyle, kLeft, kRight);
        Y += 4;
        Rule(Y, kLeft, kRight, kHeadingColour, 1.5);
        Y += 16;
    }

    // A heading, kept on one page with the start of what follows it.
    void WriteHeading(const Block& block, const Block* next) {
        const bool chapter = block.kind == Kind::Chapter;
        const TextStyle& style = chapter ? kChapterStyle : kSectionStyle;
        // No space above a heading at the top of a page.
        const double before = Y > kTop ? (chapter ? 18 : 10) : 0;
        double below = kHeadingKeepsBelow;
        // A heading followed by a picture keeps that whole picture on its page; otherwise 50
        // points of what follows.
        if (next && next->kind == Kind::Picture) below = PictureHeight(*next);
        Room(before + LinesHeight(block.text, style, kLeft, kRight, 3) + below);
        // When Room has opened a page, Y is kTop and the space above is skipped.
        if (Y > kTop) Y += before;
        if (Final) {
            // The link target sits 8 points above the heading, but not above the page's top.
            const PdfDestination here = Pdf.DestinationHere(std::max(0.0, Y - 8));
            if (chapter) {
                ChapterDestinations.push_back(here);
                // Sections are added under the latest chapter's outline entry.
                ChapterOutline = Pdf.AddOutline(block.text, here);
            } else {
                Pdf.AddOutline(block.text, here, ChapterOutline);
            }
        }
        // Both runs push the same numbers, because pictures are measured the same way and each
        // contents entry takes one line either way.
        if (chapter) ChapterPages.push_back(Pdf.PageCount());
        WriteLines(block.text, style, kLeft, kRight);
        if (chapter) {
            Rule(Y + 1, kLeft, kRight, kRuleColour, 0.6);
            Y += 8;
        } else {
            Y += 3;
        }
    }

    void WriteBullet(const QString& text) {
        // The bullet beside the first line, on the page that line goes to.
        Room(kBodyStyle.lineHeight);
        UseStyle(kBodyStyle);
        Pdf.TextOut(kLeft + 4, Y + (kBodyStyle.lineHeight - kBodyStyle.size * 1.2) / 2, QStringLiteral("•"));
        WriteLines(text, kBodyStyle, kLeft + kBulletIndent, kRight);
    }

    void WriteNote(const QString& text) {
        // 1000 lines is in effect no cap. A note that fits on a page is kept whole; a longer one
        // starts here unless it is below the page's top.
        const double height = LinesHeight(text, kNoteStyle, kLeft + kNoteIndent, kRight, 1000);
        Room(std::min(height, kBottom - kTop) + 4);
        Y += 2;
        const double top = Y;
        WriteLines(text, kNoteStyle, kLeft + kNoteIndent, kRight);
        // A note that ran onto a new page has its bar there only.
        const double barTop = Y > top ? top : kTop;
        Pdf.SetStrokeColor(kHeadingColour);
        Pdf.SetLineWidth(2.5);
        Pdf.SetSolidLine();
        Pdf.MoveTo(kLeft + 3, barTop);
        Pdf.LineTo(kLeft + 3, Y);
        Pdf.Stroke();
        Y += 8;
    }

    QString PicturePath(const Block& block) const { return QDir(ImageFolder).filePath(block.picture); }

    // The picture's size on the page, in points.
    QSizeF PictureSize(const Block& block) const {
        // An unreadable picture throws PdfError, which ends the whole guide.
        QImageReader reader(PicturePath(block));
        const QSize pixels = reader.size();
        if (!pixels.isValid() || pixels.isEmpty())
            throw PdfError(QStringLiteral("Nie można odczytać obrazu %1: %2")
                               .arg(PicturePath(block), reader.errorString())
                               .toStdString());
        // Never over 96 pixels per inch, the text width or 330 points high: for 1000 pixels high
        // the height bound, 330 / 1000 = 0.33, is below 0.75.
        const double scale =
            std::min({kPointsPerPixel, (kRight - kLeft) / pixels.width(), kImageMaxHeight / pixels.height()});
        return {pixels.width() * scale, pixels.height() * scale};
    }

    // Matches WritePicture: 4 above, the picture, 6, the caption, 10, so 20 plus picture and
    // caption.
    double PictureHeight(const Block& block) {
        return PictureSize(block).height() + 8 + LinesHeight(block.text, kCaptionStyle, kLeft + 30, kRight - 30, 1000) +
               12;
    }

    void WritePicture(const Block& block) {
        const QSizeF size = PictureSize(block);
        Room(PictureHeight(block));
        Y += 4;
        const double x = kLeft + ((kRight - kLeft) - size.width()) / 2;
        // The measuring run draws only the frame; the picture's size alone decides the layout.
        if (Final) {
            const PdfImage image = Pdf.AddPngImage(PicturePath(block));
            Pdf.ShowImage(image, x, Y, size.width(), size.height());
        }
        // A thin frame: the windows' own edges are light.
        const double right = x + size.width(), bottom = Y + size.height();
        Pdf.SetStrokeColor(kRuleColour);
        Pdf.SetLineWidth(0.5);
        Pdf.SetSolidLine();
        Pdf.MoveTo(x, Y);
        Pdf.LineTo(right, Y);
        Pdf.LineTo(right, bottom);
        Pdf.LineTo(x, bottom);
        Pdf.LineTo(x, Y);
        Pdf.Stroke();
        Y = bottom + 6;
        for (const QString& line : Lines(block.text, kCaptionStyle, kLeft + 30, kRight - 30)) {
            UseStyle(kCaptionStyle);
            // Caption lines are centred on the whole page by their trimmed width.
            Pdf.TextOut((PdfDocument::kA4Width - Pdf.TextWidth(line.trimmed())) / 2, Y, line.trimmed());
            Y += kCaptionStyle.lineHeight;
        }
        Y += 10;
    }

    // The chapters with the pages they begin on, each line a link to its
    // chapter once the chapters are written.
    void WriteContents(const std::vector<Block>& blocks) {
        // Must keep the same lineHeight as LinkContents, whose link rectangles cover these lines.
        const TextStyle entry{10.5, false, false, kBlack, 18};
        std::vector<const Block*> chapters;
        for (const Block& block : blocks)
            if (block.kind == Kind::Chapter) chapters.push_back(&block);
        // Room for the heading and up to 8 entries, so the heading does not end a page alone.
        Room(30 + entry.lineHeight * std::min<size_t>(chapters.size(), 8));
        Y += 8;
        WriteLines(QStringLiteral("Spis treści"), kChapterStyle, kLeft, kRight);
        Rule(Y + 1, kLeft, kRight, kRuleColour, 0.6);
        Y += 10;
        for (size_t i = 0; i < chapters.size(); ++i) {
            Room(entry.lineHeight);
            const QString title = chapters[i]->text;
            const QString page =
                i < KnownChapterPages.size() ? QString::number(KnownChapterPages[i]) : QStringLiteral("0");
            const double top = Y + (entry.lineHeight - entry.size * 1.2) / 2;
            UseStyle(entry);
            Pdf.TextOut(kLeft, top, title);
            const double titleEnd = kLeft + Pdf.TextWidth(title) + 6;
            const double pageStart = kRight - Pdf.TextWidth(page);
            Pdf.TextOut(pageStart, top, page);
            UseStyle({entry.size, false, false, kRuleColour, entry.lineHeight});
            const double dot = Pdf.TextWidth(QStringLiteral(" ."));
            // The dot leader ends 6 points before the page number and runs back towards the title.
            // With a 94-point gap and a 5-point " ." it has 18 dots.
            const int dots = static_cast<int>(std::floor((pageStart - 6 - titleEnd) / dot));
            if (dots > 0) Pdf.TextOut(pageStart - 6 - dots * dot, top, QStringLiteral(" .").repeated(dots));
            // AddLink takes a zero-based page index, hence PageCount − 1.
            ContentsLines.push_back({Pdf.PageCount() - 1, Y});
            Y += entry.lineHeight;
        }
        Y += 14;
    }

    void LinkContents() {
        const TextStyle entry{10.5, false, false, kBlack, 18};
        // The i-th contents line links to the i-th chapter; any excess on either side goes
        // unlinked.
        for (size_t i = 0; i < ContentsLines.size() && i < ChapterDestinations.size(); ++i)
            Pdf.AddLink(ContentsLines[i].first, kLeft, ContentsLines[i].second, kRight - kLeft, entry.lineHeight,
                        ChapterDestinations[i]);
    }

    PdfDocument& Pdf;
    const QString ImageFolder;
    const bool Final;
    const std::vector<int> KnownChapterPages;
    // The top of the next thing to write, in points from the page's top.
    double Y = kTop;
    PdfOutline ChapterOutline;
    std::vector<PdfDestination> ChapterDestinations;
    std::vector<std::pair<int, double>> ContentsLines;  // page index and top of each contents line
};

void Describe(PdfDocument& pdf) {
    pdf.SetAuthor(QStringLiteral("Dokarium"));
    pdf.SetTitle(QStringLiteral("Dokarium — przewodnik użytkownika"));
    pdf.SetSubject(QStringLiteral("Program Dokarium"));
    pdf.SetCenterWindow();
}

}  // namespace

// The scratch document is laid out but never saved. Only the final one gets its metadata and
// footer and is written to `path`.
void WriteUserGuidePdf(const QString& text, const QString& path, const QString& imageFolder) {
    const std::vector<Block> blocks = ParseGuide(text);

    PdfDocument scratch;
    scratch.BeginDoc();
    GuideLayout measuring(scratch, imageFolder, false, {});
    measuring.Run(blocks);

    PdfDocument pdf;
    Describe(pdf);
    pdf.BeginDoc();
    GuideLayout layout(pdf, imageFolder, true, measuring.ChapterPages);
    layout.Run(blocks);
    PdfWriteFooter(pdf);
    pdf.EndDoc(path);
}
