#include "output/user_guide_pdf.h"

#include "output/document_pdf.h"
#include "output/pdf_document.h"
#include "output/pdf_text_block.h"

#include <QStringList>

namespace {

constexpr int kMargin = 50;
constexpr quint32 kBlack = 0;
constexpr quint32 kHeadingColour = 0x723708;  // the program's text colour, RGB (8, 55, 114)
const QString kFont = QStringLiteral("Tahoma");

}  // namespace

void WriteUserGuidePdf(const QString& text, const QString& path) {
    PdfDocument pdf;
    pdf.SetAuthor(QStringLiteral("Dokarium"));
    pdf.SetTitle(QStringLiteral("Dokarium — przewodnik użytkownika"));
    pdf.SetSubject(QStringLiteral("Program Dokarium"));
    pdf.SetCenterWindow();
    pdf.BeginDoc();

    const PdfBox page{kMargin, kMargin, static_cast<int>(PdfDocument::kA4Width) - kMargin,
                      static_cast<int>(PdfDocument::kA4Height) - kMargin};
    int y = kMargin;
    // Writes one block from y and moves y below it and the gap after it.
    const auto block = [&](const QString& line, double size, bool bold, quint32 colour, int gapBefore, int gapAfter) {
        PdfBox box = page;
        box.Top = y + gapBefore;
        y = PdfWriteTextBlock(pdf, box, colour, size, line, kPdfAlignLeft, kFont, false, bold, true, kMargin,
                              kMargin) +
            gapAfter;
    };
    for (const QString& raw : text.split(QLatin1Char('\n'))) {
        const QString line = raw.trimmed();
        if (line.isEmpty()) continue;
        if (line.startsWith(QStringLiteral("## ")))
            block(line.mid(3), 12, true, kHeadingColour, 12, 4);
        else if (line.startsWith(QStringLiteral("# ")))
            block(line.mid(2), 16, true, kHeadingColour, 0, 10);
        else
            block(line, 10, false, kBlack, 0, 4);
    }
    PdfWriteFooter(pdf);
    pdf.EndDoc(path);
}
