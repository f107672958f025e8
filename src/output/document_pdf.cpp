/*
 * Builds a document's description PDF. WriteDocumentPdf sets the metadata, opens the document,
 * lets WriteDescription lay out the description, draws the footer on whatever page the description
 * ended on, adds one page per photo and finally writes the file. That order matters: the footer
 * must come before the photo pages so it lands on the last description page, and EndDoc must come
 * last. DescriptionWriter carries a running Y between blocks. Each PdfWriteTextBlock returns the y
 * below what it wrote, possibly on a newly added page, and the next block starts there.
 */
#include "output/document_pdf.h"

#include "data/archive_objects.h"
#include "data/document.h"
#include "data/file_helpers.h"
#include "data/persons.h"
#include "data/program_settings.h"
#include "lang/lang_admin.h"
#include "output/image_pdf_export.h"
#include "output/maker_addresses.h"
#include "output/pdf_document.h"
#include "output/pdf_text_block.h"

#include <algorithm>

namespace {

const QString kFontName = QStringLiteral("Tahoma");
constexpr quint32 kBlack = 0;
constexpr int kTextSize = 10;
constexpr int kNameSize = 12;
constexpr int kFooterSize = 7;
constexpr int kPageTop = 30;     // a page continued after a break starts here
constexpr int kPageBottom = 30;  // and breaks once a line ends this close to the bottom
constexpr int kBoxBottom = 600;  // kept in the boxes, never reached for
constexpr int kLeft = 50;
constexpr int kListLeft = 70;
// The label column runs from kLeft to 170 and values start at 175, leaving a 5-point gap between
// them.
constexpr int kLabelRight = 170;
constexpr int kValueLeft = 175;
constexpr int kGap = 10;

// Both strings are converted from UTF-8 because the Polish literals passed here carry non-ASCII
// letters.
QString Text(const char* section, const char* text) {
    return gLangAdmin.Text(QString::fromUtf8(section), QString::fromUtf8(text));
}

// Writes the description from the top of its first page down, keeping the y
// where the next block starts.
class DescriptionWriter {
public:
    // The right edge mirrors kLeft: text stops 50 points before the page's right edge.
    explicit DescriptionWriter(PdfDocument& pdf) : Pdf(pdf), Right(static_cast<int>(pdf.PageWidth() - 50)) {}

    // The first page starts lower (at 50) than a continued page, which starts at kPageTop (30).
    int Y = 50;

    void Block(int left, const QString& text, double size = kTextSize, bool bold = false) {
        // The flag set here, and cleared for Row's label, lets a block run past kPageBottom onto a
        // new page. The returned y then belongs to that new page.
        Y = PdfWriteTextBlock(Pdf, {left, Y, Right, kBoxBottom}, kBlack, size, text, kPdfAlignLeft, kFontName, false,
                              bold, true, kPageTop, kPageBottom);
    }

    // A heading at the left and one block per item, indented.
    void List(const QString& heading, const QStringList& items) {
        // The heading sits at x 50 and each item is indented to x 70, each as its own block, so a
        // long list breaks between or inside items.
        Block(kLeft, heading + QLatin1Char(':'));
        for (const QString& item : items) Block(kListLeft, item);
    }

    // The label right-aligned up to x 170 and the value from x 175, both from
    // the same y; the next row starts below the longer of the two (an empty
    // value writes no line, and the next row would cover the label). The
    // label never turns the page itself: the value beside it would land on
    // the next page. A label whose lines would run on past the break line
    // (or off the page) starts the next page instead, its value beside it.
    void Row(const QString& label, const QString& value) {
        // The font must be set before wrapping, because how many lines the label needs depends on
        // the current font and size.
        Pdf.SetFont(kFontName, kTextSize);
        const auto labelLines = PdfWrapText(Pdf, label, kLabelRight - kLeft).size();
        // The label's last line starts at Y + (lines − 1) × line height. For a page 842 high, the
        // break line is 812, so a three-line label at Y 790 whose last line would start at or
        // below 812 moves to a fresh page at y 30. A one-line label is left to the value block's
        // own page break.
        if (labelLines > 1 && Y + int(labelLines - 1) * kPdfLineHeight >= Pdf.PageHeight() - kPageBottom) {
            Pdf.AddPage();
            Y = kPageTop;
        }
        const int labelEnd = PdfWriteTextBlock(Pdf, {kLeft, Y, kLabelRight, kBoxBottom}, kBlack, kTextSize, label,
                                               kPdfAlignRight, kFontName, false, false, false, kPageTop, kPageBottom);
        // Page count is compared because Y from the value block and labelEnd are only comparable
        // on the same page.
        const int pages = Pdf.PageCount();
        Block(kValueLeft, value);
        // If the value turned the page, labelEnd is a y on the previous page and is ignored; the
        // value's end on the new page stands.
        if (Pdf.PageCount() == pages) Y = std::max(Y, labelEnd);
    }

private:
    PdfDocument& Pdf;
    const int Right;
};

// Returns one name per id, in the ids' order; the dictionary only needs a NameById(id, QString)
// member.
template <class Dictionary>
QStringList NamesOf(const P_ListaID& ids, const Dictionary& dictionary) {
    QStringList names;
    for (const QString& id : ids.Ids) names << dictionary.NameById(id, QString());
    return names;
}

void WriteDescription(PdfDocument& pdf, const _DA_Item& document, const _DA_Osoby& persons,
                      const _DA_Obiekty& objects) {
    DescriptionWriter out(pdf);
    out.Block(kLeft, document.Name, kNameSize, true);
    // 15 extra points set the bold name apart from the lists below it.
    out.Y += 15;
    if (document.PersonIds.Count() > 0) out.List(Text("MF", "Dotyczy osób"), NamesOf(document.PersonIds, persons));
    if (document.ObjectIds.Count() > 0) out.List(Text("MF", "Dotyczy obiektów"), NamesOf(document.ObjectIds, objects));
    out.Y += kGap;

    // Priority and validity rows are written even when their value is empty, unlike the optional
    // fields below.
    out.Row(Text("KOM_PRIO", "Priorytet") + QLatin1Char(':'), PriorityText(document));
    const QString category = Text("KOM_KAT", "Kategoria");
    if (!document.Category1.isEmpty()) out.Row(category + QStringLiteral(" #1:"), document.CategoryText(1));
    if (!document.Category2.isEmpty()) out.Row(category + QStringLiteral(" #2:"), document.CategoryText(2));
    // The gap is added only when a category row was written, so an empty section leaves no extra
    // space.
    if (!document.Category1.isEmpty() || !document.Category2.isEmpty()) out.Y += kGap;

    // The label is the translation key and the value points at the field, so one loop can skip
    // empty fields and still track whether any row was written.
    const std::pair<const char*, const QString*> issue[] = {{"Numer dokumentu", &document.DocNumber},
                                                            {"Data wystawienia", &document.DocDate},
                                                            {"Miejsce", &document.DocPlace},
                                                            {"Wystawca", &document.DocIssuer}};
    bool written = false;
    for (const auto& [label, value] : issue) {
        if (value->isEmpty()) continue;
        out.Row(Text("DokariumItemForm", label) + QLatin1Char(':'), *value);
        written = true;
    }
    if (written) out.Y += kGap;

    out.Row(Text("KOM_WAZNOSC", "Ważność") + QLatin1Char(':'), document.ValidityText(1));
    if (!document.Tags.isEmpty()) {
        out.Y += kGap;
        out.Row(Text("DokariumItemForm", "Słowa kluczowe") + QLatin1Char(':'), document.Tags);
    }
    if (!document.Remarks.isEmpty()) {
        out.Y += kGap;
        out.Row(Text("DokariumItemForm", "Uwagi") + QLatin1Char(':'), document.Remarks);
    }
    out.Y += kGap;

    written = false;
    // CustomLabels is indexed with the same i, so it must have an entry for each index of
    // CustomValues.
    for (size_t i = 0; i < document.CustomValues.size(); ++i) {
        if (document.CustomValues[i].isEmpty()) continue;
        out.Row(document.CustomLabels[i] + QLatin1Char(':'), document.CustomValues[i]);
        written = true;
    }
    if (written) out.Y += kGap;

    // Attachment names are listed as shown to the user (DisplayName), not as paths.
    if (document.Files.Count() > 0) {
        QStringList names;
        for (const P_DocFile& file : document.Files.Items) names << file.DisplayName;
        out.List(Text("KOM", "Lista dołączonych plików"), names);
    }
}

}  // namespace

QString ExportPdfPath(const QString& name) {
    const QString safe = SanitizeFileName(name);
    // No separator is added, so gExportFolder must already end with one. A name that sanitizes to
    // nothing falls back to the fixed base name.
    return gExportFolder + (safe.isEmpty() ? QStringLiteral("dokariumEksport") : safe) + QStringLiteral(".pdf");
}

QString PriorityText(const _DA_Item& document) {
    // The priority is compared as text, so "00" or " 0" matches none of these and gives "".
    if (document.Priority == QLatin1String("0")) return QStringLiteral("wysoki");
    if (document.Priority == QLatin1String("1")) return QStringLiteral("normalny");
    if (document.Priority == QLatin1String("2")) return QStringLiteral("niski");
    return {};
}

void PdfWriteFooter(PdfDocument& pdf) {
    const double height = pdf.PageHeight(), width = pdf.PageWidth();
    pdf.SetLineCapRound();
    pdf.SetStrokeColor(kBlack);
    pdf.SetLineWidth(1);
    pdf.SetSolidLine();
    pdf.MoveTo(50, height - 25);
    pdf.LineTo(width - 50, height - 25);
    pdf.Stroke();

    // The text starts 2 points below the rule drawn at height − 25.
    const int y = static_cast<int>(height - 23);
    // The left text's box ends 100 points from the right edge, and the address's box ends at 50
    // points. Both boxes start at x 50 and share one y, but are aligned to opposite sides.
    PdfWriteTextBlock(pdf, {kLeft, y, static_cast<int>(width - 100), kBoxBottom}, kBlack, kFooterSize,
                      Text("KOM", "Wydruk z programu: Dokarium"), kPdfAlignLeft, kFontName, false, false, false,
                      kPageTop, kPageBottom);
    PdfWriteTextBlock(pdf, {kLeft, y, static_cast<int>(width - 50), kBoxBottom}, kBlack, kFooterSize,
                      ProgramWebAddress(), kPdfAlignRight, kFontName, false, false, false, kPageTop, kPageBottom);
}

std::vector<FailedFile> WriteDocumentPdf(const _DA_Item& document, const _DA_Osoby& persons, const _DA_Obiekty& objects,
                                         const QString& path) {
    PdfDocument pdf;
    // The author field embeds the program's web address between brackets.
    pdf.SetAuthor(QStringLiteral("Dokarium [") + ProgramWebAddress() + QLatin1Char(']'));
    pdf.SetKeywords(QString());
    pdf.SetTitle(Text("KOM", "Eksport z programu Dokarium"));
    pdf.SetSubject(document.Name);
    pdf.SetCenterWindow();
    // BeginDoc must precede any drawing; the description then starts on the page it opens.
    pdf.BeginDoc();
    WriteDescription(pdf, document, persons, objects);
    PdfWriteFooter(pdf);
    std::vector<FailedFile> unplaced;
    for (const P_DocFile& photo : document.Photos.Items) {
        // Each photo gets a new page before placing. A photo that fails is appended to `unplaced`
        // with its reason, and the loop moves on to the next one.
        pdf.AddPage();
        AddImagePageNotingFailure(pdf, photo.FullPath(), true, false, unplaced);
    }
    // Nothing reaches `path` until this call, after every page is laid out.
    pdf.EndDoc(path);
    return unplaced;
}
