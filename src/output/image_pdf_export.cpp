#include "output/image_pdf_export.h"

#include "data/doc_files.h"
#include "output/image_conversion.h"
#include "output/maker_addresses.h"
#include "output/pdf_document.h"

#include <algorithm>

namespace {

// MakeScaledJpeg keeps the whole image with this width.
constexpr int kFullWidth = 9999999;

// The page takes the picture's own size, w x h points, within the sides a
// page may have: a side over the longest makes the page that long, the
// picture scaled down to it; a side under the shortest (a strip a few pixels
// across) makes the page that short side, the picture keeping its
// proportions at the page's top left.
void ShowRealSize(PdfDocument& pdf, const PdfImage& image, double w, double h) {
    const double shrink = std::max({w / PdfDocument::kMaxPageSide, h / PdfDocument::kMaxPageSide, 1.0});
    const double shownWidth = w / shrink, shownHeight = h / shrink;
    pdf.SetPageSize(std::clamp(shownWidth, PdfDocument::kMinPageSide, PdfDocument::kMaxPageSide),
                    std::clamp(shownHeight, PdfDocument::kMinPageSide, PdfDocument::kMaxPageSide));
    pdf.ShowImage(image, 0, 0, shownWidth, shownHeight);
}

// Scaled down (never up) to the page, at its top, centred across; with
// `orientation` the page turns landscape for a wide picture first.
void ShowFitted(PdfDocument& pdf, const PdfImage& image, double w, double h, bool orientation) {
    if (orientation) pdf.SetOrientation(w > h ? PdfOrientation::Landscape : PdfOrientation::Portrait);
    const double pageWidth = pdf.PageWidth(), pageHeight = pdf.PageHeight();
    const double sx = w / pageWidth, sy = h / pageHeight;
    double scale = sx > sy ? sx : sy;
    if (pageWidth > w && pageHeight > h) scale = 1.0;
    const double shownWidth = w / scale, shownHeight = h / scale;
    const int room = static_cast<int>(pageWidth - shownWidth);
    const int x = room > 0 ? room / 2 : 0;
    pdf.ShowImage(image, x, 0, shownWidth, shownHeight);
}

}  // namespace

int AddImagePage(PdfDocument& pdf, const QString& imagePath, bool fit, bool orientation, FailureCause* why) {
    if (why) *why = {};
    double w = 0, h = 0;
    const QString jpeg = MakeScaledJpeg(imagePath, kFullWidth, w, h, why);
    if (jpeg.isEmpty()) return 0;
    const double pageWidth = pdf.PageWidth(), pageHeight = pdf.PageHeight();
    try {
        const PdfImage image = pdf.AddJpegImage(jpeg);
        if (fit)
            ShowFitted(pdf, image, w, h, orientation);
        else
            ShowRealSize(pdf, image, w, h);
    } catch (const PdfError& error) {
        if (why) *why = error.Cause();
        // The page stays blank at the size it had; should even that size not
        // come back, it stays blank as the library left it.
        try {
            pdf.SetPageSize(pageWidth, pageHeight);
        } catch (const PdfError&) {
        }
        return 0;
    }
    return 1;
}

void AddImagePageNotingFailure(PdfDocument& pdf, const QString& imagePath, bool fit, bool orientation,
                               std::vector<FailedFile>& unplaced) {
    FailureCause why;
    if (AddImagePage(pdf, imagePath, fit, orientation, &why) == 0) unplaced.push_back({imagePath, why});
}

std::vector<FailedFile> ExportImagesToPdf(const P_DocFiles& files, bool fit, bool orientation, const QString& path) {
    PdfDocument pdf;
    pdf.SetAuthor(QStringLiteral("Dokarium [") + MakerWebAddress() + QLatin1Char(']'));
    pdf.SetKeywords(QString());
    pdf.SetTitle(QStringLiteral("Eksport z programu Dokarium"));
    pdf.SetSubject(QStringLiteral("Program Dokarium"));
    pdf.SetCenterWindow();
    pdf.BeginDoc();
    std::vector<FailedFile> unplaced;
    for (int i = 0; i < files.Count(); ++i) {
        if (i > 0) pdf.AddPage();
        AddImagePageNotingFailure(pdf, files.Item(i)->FullPath(), fit, orientation, unplaced);
    }
    pdf.EndDoc(path);
    return unplaced;
}
