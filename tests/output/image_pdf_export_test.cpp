#include "output/image_pdf_export.h"

#include "data/archive_folders_fixture.h"
#include "data/doc_files.h"
#include "output/pdf_document.h"
#include "support/pdf_reading.h"
#include "support/private_home.h"
#include "support/test_images.h"

#include <QImage>

#include <gtest/gtest.h>

namespace {

// Images in a private attachment folder; MakeScaledJpeg's working file in a
// private settings folder.
class ImagePdfExport : public ArchiveFoldersTest {
protected:
    void SetUp() override {
        ArchiveFoldersTest::SetUp();
        gSettingsFolder = root_.path() + QStringLiteral("/ustawienia/");
        ASSERT_TRUE(QDir().mkpath(gSettingsFolder));
    }
    void TearDown() override {
        gSettingsFolder.clear();
        ArchiveFoldersTest::TearDown();
    }

    // A stored photo of one dark colour, appended to Files.
    void AddPhoto(int width, int height) {
        QImage image(width, height, QImage::Format_RGB32);
        image.fill(QColor(40, 80, 160));
        const QString stored = QStringLiteral("{%1}.jpg").arg(Files.Count());
        ASSERT_TRUE(image.save(filesFolder_ + stored, "JPEG", 90));
        AddStored(stored);
    }
    void AddStored(const QString& stored) {
        P_DocFile file;
        file.StoredName = stored;
        Files.Add(file);
    }

    QString Export(bool fit, bool orientation) {
        const QString path = root_.path() + QStringLiteral("/eksport.pdf");
        ExportImagesToPdf(Files, fit, orientation, path);
        return path;
    }

    P_DocFiles Files;
};

struct Placement {
    const char* what;
    int width, height;
    bool fit, orientation;
    QSizeF page;
    QRectF image;  // where the picture inside the white margin lands, in points
};

class ImagePlacement : public ImagePdfExport, public ::testing::WithParamInterface<Placement> {};

TEST_P(ImagePlacement, PageAndImageAsLaidOut) {
    const Placement& c = GetParam();
    AddPhoto(c.width, c.height);
    const QString path = Export(c.fit, c.orientation);

    EXPECT_EQ(PdfPageSizes(path), std::vector<QSizeF>{c.page});
    const std::vector<PdfImageEntry> images = PdfImages(path);
    ASSERT_EQ(images.size(), 1u);
    EXPECT_EQ(images[0].Encoding, QStringLiteral("jpeg"));
    EXPECT_EQ(images[0].Width, c.width + 10);
    EXPECT_EQ(images[0].Height, c.height + 10);
    const QRect ink = InkBounds(RenderPdfPage(path, 1));
    // The picture's colour bleeds a little into its white margin in the JPEG.
    EXPECT_NEAR(ink.left(), c.image.left(), 4);
    EXPECT_NEAR(ink.top(), c.image.top(), 4);
    EXPECT_NEAR(ink.right() + 1, c.image.right(), 4);
    EXPECT_NEAR(ink.bottom() + 1, c.image.bottom(), 4);
}

// Pictures are w x h = the image + 10 each way (the white margin of 5).
INSTANTIATE_TEST_SUITE_P(Cases, ImagePlacement,
                         ::testing::Values(
                             // 410 x 310 on a landscape page, not enlarged, at x = (842 - 410) / 2.
                             Placement{"wide, turned", 400, 300, true, true, {842, 595}, QRectF(216 + 5, 5, 400, 300)},
                             // Scaled by 2010 / 595 to the page's width, at the top.
                             Placement{"wider than the page",
                                       2000,
                                       1000,
                                       true,
                                       false,
                                       {595, 842},
                                       QRectF(5 / 3.378, 5 / 3.378, 2000 / 3.378, 1000 / 3.378)},
                             // A square image counts as portrait.
                             Placement{
                                 "square, turned", 300, 300, true, true, {595, 842}, QRectF(142 + 5, 5, 300, 300)},
                             // Taller than the page: scaled by 1610 / 842 (= 1.9121), centred across
                             // at x = trunc(595 - 1010 / 1.9121) / 2 = 33.
                             Placement{"tall",
                                       1000,
                                       1600,
                                       true,
                                       true,
                                       {595, 842},
                                       QRectF(33 + 5 / 1.9121, 5 / 1.9121, 1000 / 1.9121, 1600 / 1.9121)},
                             // Real size: the page takes the picture's size and the picture fills it.
                             Placement{"real size", 1000, 1400, false, true, {1010, 1410}, QRectF(5, 5, 1000, 1400)}),
                         [](const auto& info) {
                             std::string name = info.param.what;
                             for (char& c : name)
                                 if (!isalnum(static_cast<unsigned char>(c))) c = '_';
                             return name;
                         });

TEST_F(ImagePdfExport, AnEmptyListGivesOneBlankA4Page) {
    const QString path = Export(true, true);
    EXPECT_EQ(PdfPageSizes(path), std::vector<QSizeF>{QSizeF(595, 842)});
    EXPECT_TRUE(PdfImages(path).empty());
}

TEST_F(ImagePdfExport, EachImageTakesItsOwnPageInOrder) {
    AddPhoto(400, 300);
    AddPhoto(300, 400);
    AddPhoto(120, 80);
    const QString path = Export(true, true);
    EXPECT_EQ(PdfPageSizes(path), (std::vector<QSizeF>{{842, 595}, {595, 842}, {842, 595}}));
    const std::vector<PdfImageEntry> images = PdfImages(path);
    ASSERT_EQ(images.size(), 3u);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(images[i].Page, i + 1);
    EXPECT_EQ(images[2].Width, 130);
}

// The stream in the PDF is the very JPEG the scaled copy was written as.
TEST_F(ImagePdfExport, TheScaledJpegIsEmbeddedByteForByte) {
    AddPhoto(640, 480);
    const QString path = Export(true, true);
    const std::vector<QByteArray> streams = PdfImageStreams(path);
    ASSERT_EQ(streams.size(), 1u);
    const QByteArray written = ReadFileBytes(gSettingsFolder + QStringLiteral("tempfile.jpg"));
    ASSERT_FALSE(written.isEmpty());
    EXPECT_EQ(streams[0], written);
}

TEST_F(ImagePdfExport, AnUnreadableImageLeavesItsPageBlankAndIsReturnedWithItsReason) {
    AddPhoto(200, 100);
    // A JPEG cut off inside its header, one cut off inside its picture data
    // (its header whole), text under a .jpg name, a file that is not there,
    // a PNG with a damaged byte in its pixels, a PNG too large to decode (its
    // header alone).
    QByteArray jpeg = ReadFileBytes(filesFolder_ + Files.Item(0)->StoredName);
    ASSERT_TRUE(WriteFileBytes(filesFolder_ + QStringLiteral("{obciety}.jpg"), jpeg.left(120)));
    AddStored(QStringLiteral("{obciety}.jpg"));
    ASSERT_TRUE(WriteCutOffJpeg(filesFolder_ + QStringLiteral("{przerwany}.jpg")));
    AddStored(QStringLiteral("{przerwany}.jpg"));
    ASSERT_TRUE(WriteFileBytes(filesFolder_ + QStringLiteral("{tekst}.jpg"), "Lista zakupów\n"));
    AddStored(QStringLiteral("{tekst}.jpg"));
    AddStored(QStringLiteral("{brak}.jpg"));
    ASSERT_TRUE(WriteDamagedPng(filesFolder_ + QStringLiteral("{uszkodzony}.png")));
    AddStored(QStringLiteral("{uszkodzony}.png"));
    ASSERT_TRUE(WritePngHeaderOnly(filesFolder_ + QStringLiteral("{ogromny}.png"), 30000, 30000));
    AddStored(QStringLiteral("{ogromny}.png"));
    // A motion photo, its video after the picture's end: placed.
    ASSERT_TRUE(WriteJpegWithTrailer(filesFolder_ + QStringLiteral("{ruchome}.jpg")));
    AddStored(QStringLiteral("{ruchome}.jpg"));
    AddPhoto(100, 200);

    const QString path = root_.path() + QStringLiteral("/eksport.pdf");
    const std::vector<FailedFile> unplaced = ExportImagesToPdf(Files, true, true, path);
    const std::vector<std::pair<QString, FailureReason>> expected = {
        {QStringLiteral("{obciety}.jpg"), FailureReason::DamagedImage},
        {QStringLiteral("{przerwany}.jpg"), FailureReason::DamagedImage},
        {QStringLiteral("{tekst}.jpg"), FailureReason::NotAnImage},
        {QStringLiteral("{brak}.jpg"), FailureReason::NotFound},
        {QStringLiteral("{uszkodzony}.png"), FailureReason::DamagedImage},
        {QStringLiteral("{ogromny}.png"), FailureReason::ImageTooLarge},
    };
    ASSERT_EQ(unplaced.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(unplaced[i].path, filesFolder_ + expected[i].first);
        EXPECT_EQ(unplaced[i].cause.reason, expected[i].second) << expected[i].first.toStdString();
    }

    EXPECT_EQ(PdfPageSizes(path).size(), 9u);
    const std::vector<PdfImageEntry> images = PdfImages(path);
    ASSERT_EQ(images.size(), 3u);
    EXPECT_EQ(images[0].Page, 1);
    EXPECT_EQ(images[1].Page, 8);
    EXPECT_EQ(images[2].Page, 9);
    for (int page = 2; page <= 7; ++page) EXPECT_TRUE(InkBounds(RenderPdfPage(path, page)).isEmpty()) << page;
}

// A 48-megapixel photo is placed whole, in both layouts.
TEST_F(ImagePdfExport, APhotoOf48MegapixelsIsPlacedWhole) {
    const QString stored = QStringLiteral("{48mpx}.jpg");
    ASSERT_TRUE(WriteQuadrantJpeg(filesFolder_ + stored, kPhoto48Width, kPhoto48Height));
    AddStored(stored);
    AddStored(stored);
    const QString path = root_.path() + QStringLiteral("/eksport.pdf");
    PdfDocument pdf;
    pdf.BeginDoc();
    FailureCause why;
    EXPECT_EQ(AddImagePage(pdf, Files.Item(0)->FullPath(), true, true, &why), 1) << FailureCauseText(why).toStdString();
    pdf.AddPage();
    EXPECT_EQ(AddImagePage(pdf, Files.Item(1)->FullPath(), false, false, &why), 1);
    pdf.EndDoc(path);

    EXPECT_EQ(PdfPageSizes(path), (std::vector<QSizeF>{{842, 595}, {kPhoto48Width + 10, kPhoto48Height + 10}}));
    const std::vector<PdfImageEntry> images = PdfImages(path);
    ASSERT_EQ(images.size(), 2u);
    for (const PdfImageEntry& image : images) {
        EXPECT_EQ(image.Width, kPhoto48Width + 10);
        EXPECT_EQ(image.Height, kPhoto48Height + 10);
        EXPECT_EQ(image.Encoding, QStringLiteral("jpeg"));
    }
}

// A page side over the largest a PDF may have (14 400 points) makes the
// page that large with the image scaled down to it; the pages after it are
// as they would be.
TEST_F(ImagePdfExport, APanoramaInRealSizeGetsTheLargestPageAndTheRestGoesOn) {
    AddPhoto(20000, 600);
    AddPhoto(300, 200);
    const QString path = Export(false, false);
    const std::vector<QSizeF> pages = PdfPageSizes(path);
    ASSERT_EQ(pages.size(), 2u);
    EXPECT_NEAR(pages[0].width(), 14400, 0.5);
    EXPECT_NEAR(pages[0].height(), 610 * 14400.0 / 20010, 0.5);
    EXPECT_EQ(pages[1], QSizeF(310, 210));
    const std::vector<PdfImageEntry> images = PdfImages(path);
    ASSERT_EQ(images.size(), 2u);
    EXPECT_EQ(images[0].Width, 20010);
    EXPECT_EQ(images[1].Page, 2);
}

// A strip a few pixels across in real size: its page is as long as a page
// may be and as short (3 points), the picture keeping its proportions; the
// export goes on with the pages after it.
TEST_F(ImagePdfExport, AStripInRealSizeGetsTheShortestPageAndTheRestGoesOn) {
    AddPhoto(60000, 2);
    AddPhoto(2, 60000);
    AddPhoto(300, 200);
    const QString path = root_.path() + QStringLiteral("/eksport.pdf");
    std::vector<FailedFile> unplaced;
    ASSERT_NO_THROW(unplaced = ExportImagesToPdf(Files, false, false, path));
    EXPECT_TRUE(unplaced.empty());
    EXPECT_EQ(PdfPageSizes(path), (std::vector<QSizeF>{{14400, 3}, {3, 14400}, {310, 210}}));
    const std::vector<PdfImageEntry> images = PdfImages(path);
    ASSERT_EQ(images.size(), 3u);
    EXPECT_EQ(images[0].Width, 60010);
    EXPECT_EQ(images[0].Height, 12);
    EXPECT_EQ(images[1].Page, 2);
    EXPECT_EQ(images[2].Page, 3);
}

TEST_F(ImagePdfExport, AnExportThatCannotBeWrittenThrows) {
    AddPhoto(100, 100);
    const QString path = root_.path() + QStringLiteral("/brak/eksport.pdf");
    EXPECT_THROW(ExportImagesToPdf(Files, true, true, path), PdfError);
    EXPECT_FALSE(QFile::exists(path));
}

}  // namespace
