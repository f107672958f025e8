#pragma once

#include <QByteArray>
#include <QImage>
#include <QRect>
#include <QSizeF>
#include <QString>
#include <QStringList>

#include <vector>

// Reading written PDF files back with poppler's command-line tools
// (poppler-utils), as any other program would see them.

// Runs a tool and returns what it printed on standard output; `exitCode`
// receives its exit code (-1 when it could not be started).
QString RunTool(const QString& program, const QStringList& arguments, int* exitCode = nullptr);

// Page sizes in points, in page order (pdfinfo -f 1 -l N).
std::vector<QSizeF> PdfPageSizes(const QString& path);

// The document information field ("Title", "Author", ...), as pdfinfo shows it.
QString PdfInfoField(const QString& path, const QString& field);

// The images of the file as `pdfimages -list` lists them.
struct PdfImageEntry {
    int Page = 0;
    int Width = 0;
    int Height = 0;
    QString Encoding;  // "jpeg", "image", ...
};
std::vector<PdfImageEntry> PdfImages(const QString& path);

// The embedded image streams as `pdfimages -all` writes them (a JPEG stream
// as its own .jpg file), in order.
std::vector<QByteArray> PdfImageStreams(const QString& path);

// The fonts as pdffonts lists them.
struct PdfFontEntry {
    QString Name;  // subset prefix included
    QString Type;
    bool Embedded = false;
};
std::vector<PdfFontEntry> PdfFonts(const QString& path);

// The text (pdftotext -layout when `layout`), pages split by form feeds.
QString PdfText(const QString& path, bool layout = true);

// Every word with its box in points from the page's top-left corner
// (pdftotext -bbox), in reading order.
struct PdfWord {
    int Page = 0;  // from 1
    QString Text;
    double XMin = 0, YMin = 0, XMax = 0, YMax = 0;
};
std::vector<PdfWord> PdfWords(const QString& path);
// The first word with the text, on `page` when it is not 0; a word with
// Page 0 when there is none.
PdfWord FindPdfWord(const std::vector<PdfWord>& words, const QString& text, int page = 0);

// The page rendered at 72 dots per inch (one pixel a point).
QImage RenderPdfPage(const QString& path, int page);

// The box of the pixels that are not near white; an empty rectangle for a
// blank picture.
QRect InkBounds(const QImage& image);
