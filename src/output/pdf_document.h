#pragma once

#include "lang/failure_reason.h"

#include <QString>
#include <QtGlobal>

#include <map>
#include <memory>
#include <stdexcept>
#include <utility>
#include <vector>

// The program's PDF writer, over libharu. Pages have any size; coordinates
// are PDF points from the current page's top-left corner (x to the right, y
// downwards), and a text line is placed by the top-left corner of the line.
// Text is UTF-8 throughout (document information included) and written in
// DejaVu Sans, embedded, which stands in for every font name the program asks
// for ("Tahoma"). JPEG images are embedded as their files are: the stream is
// copied, never decoded and encoded again.
//
// Every failure of the library throws PdfError, with its reason where one is
// known (a full disk, a page too large, ...); the document stays usable for
// what follows when the failing call was an image that could not be taken
// in.

class PdfError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
    // The message is `frame` with the cause's text in brackets
    // (WithFailureCause).
    PdfError(const QString& frame, FailureCause cause);

    // Why it failed; None when only the message says.
    const FailureCause& Cause() const { return Cause_; }

private:
    FailureCause Cause_;
};

enum class PdfOrientation { Portrait, Landscape };

// A handle to an image taken into the document, valid for its lifetime.
struct PdfImage {
    void* Handle = nullptr;
    int Width = 0;  // pixels
    int Height = 0;
};

// A place in the document that outline entries and links lead to, and an
// entry of the outline (the viewer's bookmarks); valid for the document's
// lifetime.
struct PdfDestination {
    void* Handle = nullptr;
};
struct PdfOutline {
    void* Handle = nullptr;
};

class PdfDocument {
public:
    // The A4 page of the program: 595 x 842 points.
    static constexpr double kA4Width = 595;
    static constexpr double kA4Height = 842;
    // The longest side a PDF page may have: 200 inches; and the shortest.
    static constexpr double kMaxPageSide = 14400;
    static constexpr double kMinPageSide = 3;

    PdfDocument();
    ~PdfDocument();
    PdfDocument(const PdfDocument&) = delete;
    PdfDocument& operator=(const PdfDocument&) = delete;

    // Document information.
    void SetAuthor(const QString& text);
    void SetKeywords(const QString& text);
    void SetTitle(const QString& text);
    void SetSubject(const QString& text);
    // Asks viewers to centre their window on the screen.
    void SetCenterWindow();

    // Starts the document with its first page (A4, portrait).
    void BeginDoc();
    // Appends an A4 portrait page, which becomes the current page.
    void AddPage();
    int PageCount() const { return Pages; }

    // The current page.
    double PageWidth() const;
    double PageHeight() const;
    void SetPageSize(double width, double height);
    // Turns the page: landscape puts the longer side across, portrait down.
    void SetOrientation(PdfOrientation orientation);

    // Text. Colours are 0x00BBGGRR values (red in the lowest byte), as the
    // program keeps its colours. The font stays chosen across pages.
    void SetTextColor(quint32 color);
    void SetFont(const QString& name, double size, bool bold = false, bool italic = false);
    double FontSize() const { return Size; }
    // The width of the text in the current font, in points.
    double TextWidth(const QString& text) const;
    // Writes one line of text whose top-left corner is at (x, y).
    void TextOut(double x, double y, const QString& text);

    // Lines on the current page.
    void SetLineCapRound();
    void SetStrokeColor(quint32 color);
    void SetLineWidth(double width);
    void SetSolidLine();
    void MoveTo(double x, double y);
    void LineTo(double x, double y);
    void Stroke();

    // Takes a JPEG file into the document as it is (its bytes are copied at
    // once, so the file may change afterwards). Throws PdfError when the
    // file cannot be read or is no JPEG the PDF format can carry.
    PdfImage AddJpegImage(const QString& path);
    // Takes a PNG file into the document (decoded and compressed anew).
    // Throws PdfError when the file cannot be read or is no PNG.
    PdfImage AddPngImage(const QString& path);
    // Draws the image into the rectangle whose top-left corner is (x, y).
    void ShowImage(const PdfImage& image, double x, double y, double width, double height);

    // Navigation. A destination shows the current page from y downwards, at
    // the page's width.
    PdfDestination DestinationHere(double y);
    // Adds an entry to the outline, under `parent` or at the top level;
    // viewers then open the document with the outline shown.
    PdfOutline AddOutline(const QString& title, const PdfDestination& target, const PdfOutline& parent = {});
    // Makes the rectangle whose top-left corner is (x, y) on the page with
    // index `page` (0 the first) a link to the destination.
    void AddLink(int page, double x, double y, double width, double height, const PdfDestination& target);

    // Writes the whole document to `path` through WholeFile: beside its
    // target under another name, every write checked, synced to the disk
    // and renamed over the target once complete, so a failure never leaves
    // a partial file and never harms an older file of that name. Throws
    // PdfError, with the path and the reason, when it cannot be written.
    void EndDoc(const QString& path);

private:
    struct Handles;
    void* Font(bool bold, bool italic);
    PdfImage AddImageFile(const QString& path, bool png);
    void* CurrentPage() const;
    double Top(double y) const;
    // Throws PdfError when the library reported an error since the last
    // check: `frame` (by default "the PDF could not be made") says what
    // failed, the library's code why; `what` names the call for an error no
    // reason fits.
    void Check(const char* what, const QString& frame = {}) const;
    void PrepareTextOnPage();

    std::unique_ptr<Handles> Library;
    std::map<std::pair<bool, bool>, void*> Fonts;
    void* CurrentFont = nullptr;
    double Size = 10;
    quint32 TextColor = 0;
    bool TextStateOnPage = false;
    int Pages = 0;
    std::vector<void*> PageHandles;  // in order, for links placed on earlier pages
};
