#include "output/image_pdf_export.h"

#include "data/doc_files.h"
#include "output/image_conversion.h"
#include "output/maker_addresses.h"
#include "output/pdf_document.h"

namespace {

// MakeScaledJpeg keeps the whole image with this width.
constexpr int kFullWidth = 9999999;

}  // namespace

int AddImagePage(PdfDocument& pdf, const QString& imagePath, bool fit, bool orientation) {
    double w = 0, h = 0;
    const QString jpeg = MakeScaledJpeg(imagePath, kFullWidth, w, h);
    if (jpeg.isEmpty()) return 0;
    PdfImage image;
    try {
        image = pdf.AddJpegImage(jpeg);
    } catch (const PdfError&) {
        return 0;
    }

    if (!fit) {
        pdf.SetPageSize(w, h);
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
        const QString image = files.Item(i)->FullPath();
        if (AddImagePage(pdf, image, fit, orientation) == 0) unplaced.push_back({image, {}});
    }
    pdf.EndDoc(path);
    return unplaced;
}
