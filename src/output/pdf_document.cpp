/*
 * Wraps libharu for building a PDF. The document is made with UTF-8 text and full compression, and
 * pages start at A4. Drawing calls take y measured down from the page top, which Top turns into
 * PDF's bottom-up coordinates. libharu reports errors through a callback that only records the
 * first one. Each member calls Check right after its library calls, turning that record into a
 * PdfError and clearing it. Font, size and text colour live in members and reach the current page
 * lazily through PrepareTextOnPage. EndDoc renders to libharu's memory stream and copies it to the
 * file in chunks.
 */
#include "output/pdf_document.h"

#include "lang/file_failure.h"
#include "lang/lang_admin.h"
#include "platform/whole_file.h"

#include <QFile>

#include <hpdf.h>

#include <algorithm>
#include <array>
#include <cerrno>

#ifndef DOKARIUM_PDF_FONT_FOLDER
// A build may define another folder; FontFile adds the trailing slash when it is missing.
#define DOKARIUM_PDF_FONT_FOLDER "/usr/share/fonts/truetype/dejavu/"
#endif

namespace {

// libharu's names for the PDF it writes: UTF-8 text through the embedded
// TrueType faces.
constexpr char kEncoding[] = "UTF-8";
// Bytes read from libharu's stream per step of EndDoc.
constexpr HPDF_UINT32 kCopyChunk = 1 << 16;

// The DejaVu Sans face for the style.
QString FontFile(bool bold, bool italic) {
    // Indexed as bold + 2 × italic: bold alone gives 1, and bold italic gives 3, the BoldOblique
    // face.
    static const std::array<const char*, 4> files = {"DejaVuSans.ttf", "DejaVuSans-Bold.ttf", "DejaVuSans-Oblique.ttf",
                                                     "DejaVuSans-BoldOblique.ttf"};
    QString folder = QStringLiteral(DOKARIUM_PDF_FONT_FOLDER);
    if (!folder.endsWith(QLatin1Char('/'))) folder += QLatin1Char('/');
    return folder + QString::fromLatin1(files[(bold ? 1 : 0) + (italic ? 2 : 0)]);
}

// Colours are packed with red in the low byte, then green, then blue. Example: 0x0080FF gives red
// 1.0, green 128/255 ≈ 0.502 and blue 0.
HPDF_REAL Red(quint32 color) {
    return HPDF_REAL(color & 0xFF) / 255;
}
HPDF_REAL Green(quint32 color) {
    return HPDF_REAL((color >> 8) & 0xFF) / 255;
}
HPDF_REAL Blue(quint32 color) {
    return HPDF_REAL((color >> 16) & 0xFF) / 255;
}

// The header stores library handles as void*; these turn them back into their types.
HPDF_Page AsPage(void* handle) {
    return static_cast<HPDF_Page>(handle);
}
HPDF_Font AsFont(void* handle) {
    return static_cast<HPDF_Font>(handle);
}

// Messages for the user go through gLangAdmin.Text under "KOM", given their UTF-8 source text.
QString kom(const char* text) {
    return gLangAdmin.Text(QStringLiteral("KOM"), QString::fromUtf8(text));
}

// The reason for one of libharu's error codes. The library has no words of
// its own for them: a code no reason fits is named by its number and the
// call that failed, for the last resort.
FailureCause CauseOfLibraryError(HPDF_STATUS error, int systemError, const char* what) {
    switch (error) {
        case HPDF_FAILD_TO_ALLOC_MEM:
            return {FailureReason::OutOfMemory, {}};
        case HPDF_PAGE_INVALID_SIZE:
        case HPDF_REAL_OUT_OF_RANGE:  // a coordinate beyond what a page may have
            return {FailureReason::PageTooLarge, {}};
        case HPDF_INVALID_JPEG_DATA:
        case HPDF_UNSUPPORTED_JPEG_FORMAT:
        case HPDF_INVALID_IMAGE:
            return {FailureReason::DamagedImage, {}};
        case HPDF_FILE_OPEN_ERROR:
        case HPDF_FILE_IO_ERROR: {
            // File errors take the errno recorded with the error; a number that maps to no known
            // reason becomes a disk error.
            const FailureCause cause = CauseOfSystemError(systemError);
            return cause.Known() ? cause : FailureCause{FailureReason::DiskError, {}};
        }
        default:
            // The code is padded to four hex digits: code 0x2a failing in "autor" reads "libharu
            // 0x002a, autor".
            return {FailureReason::Other, QStringLiteral("libharu 0x%1, %2")
                                              .arg(qulonglong(error), 4, 16, QLatin1Char('0'))
                                              .arg(QString::fromUtf8(what))};
    }
}

}  // namespace

// The message joins the frame with the cause; the cause is also kept for callers.
PdfError::PdfError(const QString& frame, FailureCause cause)
    : std::runtime_error(WithFailureCause(frame, cause).toStdString()), Cause_(std::move(cause)) {}

// The library's document and the error its handler last reported. libharu
// reports errors through a C callback; the callback only records them, and
// the calling member turns them into a PdfError once the library returned.
struct PdfDocument::Handles {
    struct Free {
        void operator()(HPDF_Doc doc) const { HPDF_Free(doc); }
    };
    std::unique_ptr<std::remove_pointer_t<HPDF_Doc>, Free> Doc;
    HPDF_STATUS Error = HPDF_OK;
    HPDF_STATUS Detail = 0;
    int SystemError = 0;  // errno when the library reported its error

    static void OnError(HPDF_STATUS error, HPDF_STATUS detail, void* data) {
        // errno is read first, before anything else in the handler can change it.
        const int systemError = errno;
        auto* self = static_cast<Handles*>(data);
        // Later errors usually follow from the first, so they are ignored until Check clears the
        // record.
        if (self->Error != HPDF_OK) return;  // the first error is the cause
        self->Error = error;
        self->Detail = detail;
        self->SystemError = systemError;
    }
};

// Handles lives on the heap before HPDF_New is called, so the address given as callback data stays
// valid while the document exists.
PdfDocument::PdfDocument() : Library(std::make_unique<Handles>()) {
    Library->Doc.reset(HPDF_New(&Handles::OnError, Library.get()));
    // HPDF_New gives null when it cannot allocate.
    if (!Library->Doc) throw PdfError(kom("Nie można utworzyć dokumentu PDF"), {FailureReason::OutOfMemory, {}});
    HPDF_Doc doc = Library->Doc.get();
    HPDF_SetCompressionMode(doc, HPDF_COMP_ALL);
    HPDF_UseUTFEncodings(doc);
    HPDF_SetCurrentEncoder(doc, kEncoding);
    // One Check covers all three settings above, since only the first error is kept.
    Check("przygotowanie dokumentu");
}

PdfDocument::~PdfDocument() = default;

void PdfDocument::Check(const char* what, const QString& frame) const {
    if (Library->Error == HPDF_OK) return;
    const FailureCause cause = CauseOfLibraryError(Library->Error, Library->SystemError, what);
    // Both libharu's error state and the record are cleared, so calls after a caught PdfError
    // start clean.
    HPDF_ResetError(Library->Doc.get());
    Library->Error = HPDF_OK;
    Library->Detail = 0;
    Library->SystemError = 0;
    throw PdfError(frame.isEmpty() ? kom("Nie można utworzyć dokumentu PDF") : frame, cause);
}

void PdfDocument::SetAuthor(const QString& text) {
    // The UTF-8 bytes match the current encoder; the temporary lives until the call returns.
    HPDF_SetInfoAttr(Library->Doc.get(), HPDF_INFO_AUTHOR, text.toUtf8().constData());
    Check("autor");
}

void PdfDocument::SetKeywords(const QString& text) {
    HPDF_SetInfoAttr(Library->Doc.get(), HPDF_INFO_KEYWORDS, text.toUtf8().constData());
    Check("słowa kluczowe");
}

void PdfDocument::SetTitle(const QString& text) {
    HPDF_SetInfoAttr(Library->Doc.get(), HPDF_INFO_TITLE, text.toUtf8().constData());
    Check("tytuł");
}

void PdfDocument::SetSubject(const QString& text) {
    HPDF_SetInfoAttr(Library->Doc.get(), HPDF_INFO_SUBJECT, text.toUtf8().constData());
    Check("temat");
}

void PdfDocument::SetCenterWindow() {
    HPDF_SetViewerPreference(Library->Doc.get(), HPDF_CENTER_WINDOW);
    Check("preferencje przeglądarki");
}

void PdfDocument::BeginDoc() {
    AddPage();
}

void PdfDocument::AddPage() {
    HPDF_Page page = HPDF_AddPage(Library->Doc.get());
    Check("nowa strona");
    HPDF_Page_SetWidth(page, kA4Width);
    HPDF_Page_SetHeight(page, kA4Height);
    // A new page has no font or fill colour set in its content, so the next text must set them
    // again. Pages and PageHandles let AddLink reach earlier pages by index.
    Check("rozmiar strony");
    TextStateOnPage = false;
    ++Pages;
    PageHandles.push_back(page);
}

void* PdfDocument::CurrentPage() const {
    HPDF_Page page = HPDF_GetCurrentPage(Library->Doc.get());
    // libharu has no current page before the first AddPage.
    if (!page) throw PdfError("Dokument PDF nie ma jeszcze strony.");
    return page;
}

double PdfDocument::PageWidth() const {
    return HPDF_Page_GetWidth(AsPage(CurrentPage()));
}

double PdfDocument::PageHeight() const {
    return HPDF_Page_GetHeight(AsPage(CurrentPage()));
}

// Example: on a page 842 high, y 100 from the top becomes 742 from the bottom.
double PdfDocument::Top(double y) const {
    return PageHeight() - y;
}

void PdfDocument::SetPageSize(double width, double height) {
    HPDF_Page page = AsPage(CurrentPage());
    HPDF_Page_SetWidth(page, HPDF_REAL(width));
    HPDF_Page_SetHeight(page, HPDF_REAL(height));
    Check("rozmiar strony");
}

void PdfDocument::SetOrientation(PdfOrientation orientation) {
    const double w = PageWidth(), h = PageHeight();
    // Only the sides are swapped: 595 × 842 turned landscape becomes 842 × 595, and a page already
    // landscape stays as it is.
    const double longer = std::max(w, h), shorter = std::min(w, h);
    if (orientation == PdfOrientation::Landscape)
        SetPageSize(longer, shorter);
    else
        SetPageSize(shorter, longer);
}

void PdfDocument::SetTextColor(quint32 color) {
    TextColor = color;
    TextStateOnPage = false;
}

void* PdfDocument::Font(bool bold, bool italic) {
    // Each style is loaded and embedded at most once per document; later calls reuse the cached
    // handle.
    const auto key = std::make_pair(bold, italic);
    if (auto found = Fonts.find(key); found != Fonts.end()) return found->second;
    HPDF_Doc doc = Library->Doc.get();
    const QString path = FontFile(bold, italic);
    const char* name = HPDF_LoadTTFontFromFile(doc, QFile::encodeName(path).constData(), HPDF_TRUE);
    // The frame names the font file, so a missing face shows which file was looked for.
    Check("wczytanie czcionki", kom("Nie można wczytać czcionki:") + QLatin1Char(' ') + path);
    HPDF_Font font = HPDF_GetFont(doc, name, kEncoding);
    Check("czcionka");
    Fonts.emplace(key, font);
    return font;
}

void PdfDocument::SetFont(const QString& /*name*/, double size, bool bold, bool italic) {
    // Every name maps to DejaVu Sans: the program asks for "Tahoma" alone.
    CurrentFont = Font(bold, italic);
    Size = size;
    TextStateOnPage = false;
}

double PdfDocument::TextWidth(const QString& text) const {
    if (!CurrentFont) throw PdfError("Nie wybrano czcionki PDF.");
    const QByteArray utf8 = text.toUtf8();
    const HPDF_TextWidth width = HPDF_Font_TextWidth(
        AsFont(CurrentFont), reinterpret_cast<const HPDF_BYTE*>(utf8.constData()), HPDF_UINT(utf8.size()));
    Check("szerokość tekstu");
    // libharu measures in thousandths of the font size: 500 at size 10 is 5 points.
    return double(width.width) * Size / 1000;
}

void PdfDocument::PrepareTextOnPage() {
    if (!CurrentFont) throw PdfError("Nie wybrano czcionki PDF.");
    // The flag keeps font and colour from being written again for every string; AddPage, SetFont
    // and SetTextColor clear it.
    if (TextStateOnPage) return;
    HPDF_Page page = AsPage(CurrentPage());
    HPDF_Page_SetFontAndSize(page, AsFont(CurrentFont), HPDF_REAL(Size));
    HPDF_Page_SetRGBFill(page, Red(TextColor), Green(TextColor), Blue(TextColor));
    Check("styl tekstu");
    TextStateOnPage = true;
}

void PdfDocument::TextOut(double x, double y, const QString& text) {
    PrepareTextOnPage();
    HPDF_Page page = AsPage(CurrentPage());
    // y names the top of the text, but PDF places text by its baseline, so the ascent is
    // subtracted. An ascent of 900 at size 10 puts the baseline 9 points below Top(y).
    const double ascent = HPDF_Font_GetAscent(AsFont(CurrentFont)) * Size / 1000;
    HPDF_Page_BeginText(page);
    HPDF_Page_TextOut(page, HPDF_REAL(x), HPDF_REAL(Top(y) - ascent), text.toUtf8().constData());
    HPDF_Page_EndText(page);
    Check("tekst");
}

void PdfDocument::SetLineCapRound() {
    HPDF_Page_SetLineCap(AsPage(CurrentPage()), HPDF_ROUND_END);
    Check("zakończenie linii");
}

void PdfDocument::SetStrokeColor(quint32 color) {
    HPDF_Page_SetRGBStroke(AsPage(CurrentPage()), Red(color), Green(color), Blue(color));
    Check("kolor linii");
}

void PdfDocument::SetLineWidth(double width) {
    HPDF_Page_SetLineWidth(AsPage(CurrentPage()), HPDF_REAL(width));
    Check("grubość linii");
}

void PdfDocument::SetSolidLine() {
    // A null pattern with no entries gives a solid line.
    HPDF_Page_SetDash(AsPage(CurrentPage()), nullptr, 0, 0);
    Check("linia ciągła");
}

void PdfDocument::MoveTo(double x, double y) {
    HPDF_Page_MoveTo(AsPage(CurrentPage()), HPDF_REAL(x), HPDF_REAL(Top(y)));
    Check("linia");
}

void PdfDocument::LineTo(double x, double y) {
    HPDF_Page_LineTo(AsPage(CurrentPage()), HPDF_REAL(x), HPDF_REAL(Top(y)));
    Check("linia");
}

void PdfDocument::Stroke() {
    HPDF_Page_Stroke(AsPage(CurrentPage()));
    Check("linia");
}

PdfImage PdfDocument::AddJpegImage(const QString& path) {
    return AddImageFile(path, false);
}

PdfImage PdfDocument::AddPngImage(const QString& path) {
    return AddImageFile(path, true);
}

PdfImage PdfDocument::AddImageFile(const QString& path, bool png) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw PdfError(QStringLiteral("Nie można odczytać obrazu %1").arg(path), CauseOfFileError(file, errno));
    const QByteArray bytes = file.readAll();
    const auto* data = reinterpret_cast<const HPDF_BYTE*>(bytes.constData());
    HPDF_Image image = png ? HPDF_LoadPngImageFromMem(Library->Doc.get(), data, HPDF_UINT(bytes.size()))
                           : HPDF_LoadJpegImageFromMem(Library->Doc.get(), data, HPDF_UINT(bytes.size()));
    // Check reports the library's own reason first; a null image with no recorded error still
    // fails below.
    Check(png ? "obraz PNG" : "obraz JPEG");
    if (!image) throw PdfError(QStringLiteral("Nie można wczytać obrazu %1.").arg(path).toStdString());
    return {image, int(HPDF_Image_GetWidth(image)), int(HPDF_Image_GetHeight(image))};
}

void PdfDocument::ShowImage(const PdfImage& image, double x, double y, double width, double height) {
    // Images are placed by their lower-left corner, so height is subtracted to make y their top.
    HPDF_Page_DrawImage(AsPage(CurrentPage()), static_cast<HPDF_Image>(image.Handle), HPDF_REAL(x),
                        HPDF_REAL(Top(y) - height), HPDF_REAL(width), HPDF_REAL(height));
    Check("obraz na stronie");
}

PdfDestination PdfDocument::DestinationHere(double y) {
    HPDF_Destination destination = HPDF_Page_CreateDestination(AsPage(CurrentPage()));
    Check("miejsce w dokumencie");
    // The viewer shows the page fitted to its width, scrolled to this height.
    HPDF_Destination_SetFitH(destination, HPDF_REAL(Top(y)));
    Check("miejsce w dokumencie");
    return {destination};
}

PdfOutline PdfDocument::AddOutline(const QString& title, const PdfDestination& target, const PdfOutline& parent) {
    HPDF_Doc doc = Library->Doc.get();
    HPDF_Outline outline = HPDF_CreateOutline(doc, static_cast<HPDF_Outline>(parent.Handle), title.toUtf8().constData(),
                                              HPDF_GetEncoder(doc, kEncoding));
    Check("spis treści");
    HPDF_Outline_SetDestination(outline, static_cast<HPDF_Destination>(target.Handle));
    HPDF_Outline_SetOpened(outline, HPDF_FALSE);
    // Any outline makes the viewer open with the outline panel shown; entries start closed.
    HPDF_SetPageMode(doc, HPDF_PAGE_MODE_USE_OUTLINE);
    Check("spis treści");
    return {outline};
}

void PdfDocument::AddLink(int page, double x, double y, double width, double height, const PdfDestination& target) {
    // Pages are numbered from 0 in the order AddPage made them. The height comes from that page,
    // not the current one.
    if (page < 0 || page >= int(PageHandles.size())) throw PdfError("Odnośnik na stronie, której nie ma.");
    HPDF_Page onPage = AsPage(PageHandles[page]);
    const HPDF_REAL top = HPDF_Page_GetHeight(onPage) - HPDF_REAL(y);
    // The rectangle is left, bottom, right, top in PDF coordinates.
    const HPDF_Rect area{HPDF_REAL(x), top - HPDF_REAL(height), HPDF_REAL(x + width), top};
    HPDF_Annotation link = HPDF_Page_CreateLinkAnnot(onPage, area, static_cast<HPDF_Destination>(target.Handle));
    Check("odnośnik");
    // A zero border leaves the link area invisible.
    HPDF_LinkAnnot_SetBorderStyle(link, 0, 0, 0);
    Check("odnośnik");
}

void PdfDocument::EndDoc(const QString& path) {
    HPDF_Doc doc = Library->Doc.get();
    // libharu renders the whole document into its memory stream, which is then read back from the
    // start.
    HPDF_SaveToStream(doc);
    Check("zapis dokumentu");

    // The document libharu holds goes to the file a chunk at a time, never
    // copied whole.
    const QString frame = kom("Nie można zapisać pliku PDF:") + QStringLiteral("\n\n") + path;
    WholeFile file;
    if (!file.Open(path)) throw PdfError(frame, CauseOfSystemError(file.Error()));
    HPDF_ResetStream(doc);
    std::vector<HPDF_BYTE> chunk(kCopyChunk);
    for (;;) {
        // size goes in as the buffer's room and comes back as the bytes read.
        HPDF_UINT32 size = kCopyChunk;
        const HPDF_STATUS status = HPDF_ReadFromStream(doc, chunk.data(), &size);
        if (status != HPDF_OK && status != HPDF_STREAM_EOF) {
            // Check throws with the recorded reason; when none was recorded, the bare frame is
            // thrown.
            Check("zapis dokumentu", frame);
            throw PdfError(frame, {});
        }
        // A read that reaches the end can still deliver bytes, so they are written before the end
        // is handled.
        if (size > 0 && !file.Write(reinterpret_cast<const char*>(chunk.data()), size))
            throw PdfError(frame, CauseOfSystemError(file.Error()));
        if (status == HPDF_STREAM_EOF) {
            // The end of the stream is reported as an error too; it is none.
            HPDF_ResetError(doc);
            Library->Error = HPDF_OK;
            break;
        }
    }
    // Commit runs only after every chunk was written; any throw above leaves it uncalled.
    if (!file.Commit()) throw PdfError(frame, CauseOfSystemError(file.Error()));
}
