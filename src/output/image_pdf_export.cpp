#include "output/image_pdf_export.h"

#include "data/doc_files.h"
#include "output/image_conversion.h"
#include "output/maker_addresses.h"
#include "output/pdf_document.h"

#include <algorithm>

namespace {

// MakeScaledJpeg keeps the whole image with this width.
constexpr int kFullWidth = 9999999;

}  // namespace

int AddImagePage(PdfDocument& pdf, const QString& imagePath, bool fit, bool orientation, FailureCause* why) {
    if (why) *why = {};
    double w = 0, h = 0;
    const QString jpeg = MakeScaledJpeg(imagePath, kFullWidth, w, h, why);
    if (jpeg.isEmpty()) return 0;
    PdfImage image;
    try {
        image = pdf.AddJpegImage(jpeg);
    } catch (const PdfError& error) {
        if (why) *why = error.Cause();
        return 0;
    }

    if (!fit) {
        // A side beyond the largest page a PDF may have makes the page that
        // large, the image scaled down to it.
        const double shrink = std::max({w / PdfDocument::kMaxPageSide, h / PdfDocument::kMaxPageSide, 1.0});
        pdf.SetPageSize(std::min(w / shrink, PdfDocument::kMaxPageSide),
                        std::min(h / shrink, PdfDocument::kMaxPageSide));
        pdf.ShowImage(image, 0, 0, pdf.PageWidth(), pdf.PageHeight());
        return 1;
    }
    if (orientation) pdf.SetOrientation(w > h ? PdfOrientation::Landscape : PdfOrientation::Portrait);
    const double pageWidth = pdf.PageWidth(), pageHeight = pdf.PageHeight();
    const double sx = w / pageWidth, sy = h / pageHeight;
    double scale = sx > sy ? sx : sy;
    if (pageWidth > w && pageHeight > h) scale = 1.0;
    const double shownWidth = w / scale, shownHeight = h / scale;
    const int room = static_cast<int>(pageWidth - shownWidth);
    const int x = room > 0 ? room / 2 : 0;
    pdf.ShowImage(image, x, 0, shownWidth, shownHeight);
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
