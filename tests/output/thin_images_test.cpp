// Images of extreme proportions (a strip 2 pixels wide and 60 000 high, its
// side-on twin, and JPEG strips) through the engines that place and turn
// them: both PDFs, fitted and in real size, and every rotation, within
// bounded memory.

#include "data/archive_folders_fixture.h"
#include "data/document.h"
#include "output/document_pdf.h"
#include "output/image_conversion.h"
#include "output/image_pdf_export.h"
#include "output/pdf_document.h"
#include "support/address_space_limit.h"
#include "support/pdf_reading.h"

#include <QImage>
#include <QImageReader>

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// What the work may take beyond what the test program holds already.
constexpr qint64 kHeadroom = qint64(1) << 30;

struct Shape {
    const char* what;
    int width, height;
    const char* format;
};

class ThinImagesOutput : public ArchiveFoldersTest, public ::testing::WithParamInterface<Shape> {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(ArchiveFoldersTest::SetUp());
        gSettingsFolder = root_.path() + QStringLiteral("/ustawienia/");
        ASSERT_TRUE(QDir().mkpath(gSettingsFolder));
        const Shape& shape = GetParam();
        QImage image(shape.width, shape.height, QImage::Format_RGB32);
        image.fill(QColor(40, 80, 160));
        Photo.StoredName = QStringLiteral("{cienki}.") + QString::fromLatin1(shape.format).toLower();
        ASSERT_TRUE(image.save(filesFolder_ + Photo.StoredName, shape.format));
    }
    void TearDown() override {
        gSettingsFolder.clear();
        ArchiveFoldersTest::TearDown();
    }

    QString Path(const char* name) const { return root_.path() + QLatin1Char('/') + QLatin1String(name); }

    P_DocFile Photo;
};

TEST_P(ThinImagesOutput, ArePlacedInEveryPdfAndTurnedWithinBoundedMemory) {
    const Shape& shape = GetParam();
    P_DocFiles files;
    files.Add(Photo);
    _DA_Item document;
    document.Name = QStringLiteral("Pasek");
    document.Photos.Add(Photo);

    std::vector<FailedFile> fitted, realSize, described;
    int turned[6] = {};
    {
        const AddressSpaceLimit limit(kHeadroom);
        ASSERT_NO_THROW(fitted = ExportImagesToPdf(files, true, true, Path("dopasowane.pdf")));
        ASSERT_NO_THROW(realSize = ExportImagesToPdf(files, false, false, Path("rzeczywiste.pdf")));
        ASSERT_NO_THROW(described = WriteDocumentPdf(document, gModel->Persons, gModel->Objects, Path("opis.pdf")));
        for (int mode = 0; mode < 6; ++mode)
            turned[mode] = RotateImageToJpeg(Photo.FullPath(), mode, Path("obrot") + QString::number(mode) + ".jpg");
    }
    EXPECT_TRUE(fitted.empty());
    EXPECT_TRUE(realSize.empty());
    EXPECT_TRUE(described.empty());

    // Each PDF holds the picture whole, with its white margin.
    const int w = shape.width + 10, h = shape.height + 10;
    for (const char* name : {"dopasowane.pdf", "rzeczywiste.pdf", "opis.pdf"}) {
        SCOPED_TRACE(name);
        const std::vector<PdfImageEntry> images = PdfImages(Path(name));
        ASSERT_EQ(images.size(), 1u);
        EXPECT_EQ(images[0].Width, w);
        EXPECT_EQ(images[0].Height, h);
    }
    const QSizeF landscape(842, 595), portrait(595, 842);
    EXPECT_EQ(PdfPageSizes(Path("dopasowane.pdf")), std::vector<QSizeF>{w > h ? landscape : portrait});
    // The long side as long as a page may be, the short one its share of it
    // but never under the shortest a page may be.
    const double shrink = std::max(w, h) / PdfDocument::kMaxPageSide;
    const std::vector<QSizeF> pages = PdfPageSizes(Path("rzeczywiste.pdf"));
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_NEAR(pages[0].width(), std::max(w / shrink, PdfDocument::kMinPageSide), 0.5);
    EXPECT_NEAR(pages[0].height(), std::max(h / shrink, PdfDocument::kMinPageSide), 0.5);
    EXPECT_EQ(PdfPageSizes(Path("opis.pdf")), std::vector<QSizeF>(2, portrait));

    // Turned a quarter both ways the strip lies the other way; half a turn
    // and the mirrors keep it as it is.
    const QSize own(shape.width, shape.height);
    const QSize expected[6] = {own, own.transposed(), own.transposed(), own, own, own};
    for (int mode = 0; mode < 6; ++mode) {
        EXPECT_EQ(turned[mode], 1) << mode;
        EXPECT_EQ(QImageReader(Path("obrot") + QString::number(mode) + ".jpg").size(), expected[mode]) << mode;
    }
}

INSTANTIATE_TEST_SUITE_P(Shapes, ThinImagesOutput,
                         ::testing::Values(Shape{"tall_png", 2, 60000, "PNG"}, Shape{"wide_png", 60000, 2, "PNG"},
                                           Shape{"tall_jpeg", 10, 30000, "JPEG"},
                                           Shape{"wide_jpeg", 30000, 10, "JPEG"}),
                         [](const auto& info) { return std::string(info.param.what); });

}  // namespace
