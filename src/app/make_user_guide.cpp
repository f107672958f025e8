// Build-time tool: lays out the user guide's text as dk.pdf, with the
// pictures it names taken from IMAGE_FOLDER (the screenshots made by
// make_guide_screenshots).
//   make_user_guide SOURCE.txt TARGET.pdf [IMAGE_FOLDER]
#include "output/pdf_document.h"
#include "output/user_guide_pdf.h"

#include <QCoreApplication>
#include <QFile>

#include <cstdio>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    if (arguments.size() != 3 && arguments.size() != 4) {
        std::fprintf(stderr, "usage: make_user_guide SOURCE.txt TARGET.pdf [IMAGE_FOLDER]\n");
        return 2;
    }
    QFile source(arguments[1]);
    if (!source.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "make_user_guide: cannot read %s\n", qPrintable(arguments[1]));
        return 1;
    }
    try {
        WriteUserGuidePdf(QString::fromUtf8(source.readAll()), arguments[2], arguments.value(3));
    } catch (const PdfError& error) {
        std::fprintf(stderr, "make_user_guide: %s\n", error.what());
        return 1;
    }
    return 0;
}
