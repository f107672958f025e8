/*
 * Checks PdfDocument from the outside. Each test calls BeginDoc, draws or sets properties, writes
 * with EndDoc(path), and then reads the file back through the pdf_reading helpers: info fields,
 * words with their boxes, fonts, images, page sizes and a rendered page. Coordinates are in points
 * with the origin at the top-left, as the word and ink positions show. Failures surface as
 * PdfError, whose Cause().reason gives a FailureReason and whose what() gives the Polish text for
 * the user. A failed write must leave no new file and must leave an older file of the same name
 * unchanged; the resource-limit test and the parameterised fault tests cause such failures for
 * real.
 */
#include "output/pdf_document.h"

#include "support/full_filesystem.h"
#include "support/pdf_reading.h"
#include "support/private_home.h"
#include "support/tiny_disk.h"

#include <QDir>
#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <unistd.h>
#include <csignal>

namespace {

// Each test gets its own temporary folder, removed with the fixture, so file names can repeat
// across tests.
class PdfDocumentTest : public ::testing::Test {
protected:
    // Names are resolved inside the temporary folder, so nothing is written outside it.
    QString Path(const QString& name) const { return dir.filePath(name); }

    // A JPEG of one dark colour.
    QString WriteJpeg(const QString& name, int width, int height) {
        QImage image(width, height, QImage::Format_RGB32);
        image.fill(QColor(40, 80, 160));
        const QString path = Path(name);
        // This uses EXPECT, not ASSERT, because gtest's ASSERT macros return from the function and
        // work only in functions returning void, and this one returns the path.
        EXPECT_TRUE(image.save(path, "JPEG", 90));
        return path;
    }

    QTemporaryDir dir;
};

TEST_F(PdfDocumentTest, InformationAndTextAreUnicode) {
    PdfDocument pdf;
    pdf.SetAuthor(QStringLiteral("Dokarium [www.dokarium.example]"));
    pdf.SetTitle(QStringLiteral("Eksport z programu Dokarium"));
    pdf.SetSubject(QStringLiteral("Umowa najmu – Łódź, ul. Źródlana"));
    // An empty keywords value must not stop the document from being written; the keywords are not
    // checked below.
    pdf.SetKeywords(QString());
    pdf.SetCenterWindow();
    pdf.BeginDoc();
    pdf.SetFont(QStringLiteral("Tahoma"), 10);
    pdf.TextOut(50, 50, QStringLiteral("Zażółć gęślą jaźń ŻÓŁW"));
    const QString path = Path(QStringLiteral("tekst.pdf"));
    pdf.EndDoc(path);

    EXPECT_EQ(PdfInfoField(path, QStringLiteral("Subject")), QStringLiteral("Umowa najmu – Łódź, ul. Źródlana"));
    EXPECT_EQ(PdfInfoField(path, QStringLiteral("Author")), QStringLiteral("Dokarium [www.dokarium.example]"));
    EXPECT_EQ(PdfInfoField(path, QStringLiteral("Title")), QStringLiteral("Eksport z programu Dokarium"));
    // The flag is searched for in the raw bytes, so it must be written literally and outside any
    // compressed stream.
    EXPECT_TRUE(ReadFileBytes(path).contains("/CenterWindow true"));
    EXPECT_TRUE(PdfText(path).contains(QStringLiteral("Zażółć gęślą jaźń ŻÓŁW")));

    const std::vector<PdfFontEntry> fonts = PdfFonts(path);
    // One SetFont call gives exactly one embedded font, even though the text holds letters outside
    // Latin-1.
    ASSERT_EQ(fonts.size(), 1u);
    // The family name asked for is not the name that ends up embedded; the check is on the face
    // actually embedded, and its name is printed on failure.
    EXPECT_TRUE(fonts[0].Name.contains(QStringLiteral("DejaVuSans"))) << fonts[0].Name.toStdString();
    EXPECT_TRUE(fonts[0].Embedded);
}

TEST_F(PdfDocumentTest, TextIsPlacedByItsTopLeftCornerAndMeasured) {
    PdfDocument pdf;
    pdf.BeginDoc();
    pdf.SetFont(QStringLiteral("Tahoma"), 10);
    // The width is measured at size 10 before the text is drawn; the same value is later compared
    // with the rendered word's width.
    const double width10 = pdf.TextWidth(QStringLiteral("Dokarium"));
    pdf.TextOut(120, 200, QStringLiteral("Dokarium"));
    pdf.SetFont(QStringLiteral("Tahoma"), 20);
    // Widths scale linearly with the size: at 20 points the word is twice as wide, within 0.01
    // points.
    EXPECT_NEAR(pdf.TextWidth(QStringLiteral("Dokarium")), 2 * width10, 0.01);
    // A non-ASCII letter is measured too: two of them must be wider than one.
    EXPECT_GT(pdf.TextWidth(QStringLiteral("ŁŁ")), pdf.TextWidth(QStringLiteral("Ł")));
    const QString path = Path(QStringLiteral("miejsce.pdf"));
    pdf.EndDoc(path);

    const PdfWord word = FindPdfWord(PdfWords(path), QStringLiteral("Dokarium"));
    ASSERT_EQ(word.Page, 1);
    EXPECT_NEAR(word.XMin, 120, 0.5);
    // YMin near 200 shows that the y given to TextOut is the top of the text, not its baseline.
    EXPECT_NEAR(word.YMin, 200, 1.0);
    EXPECT_NEAR(word.XMax - word.XMin, width10, 0.5);
}

TEST_F(PdfDocumentTest, EveryStyleHasItsOwnEmbeddedFace) {
    PdfDocument pdf;
    pdf.BeginDoc();
    int y = 50;
    // All four bold and italic combinations of the same family and size.
    for (const auto& [bold, italic] : {std::pair{false, false}, {true, false}, {false, true}, {true, true}}) {
        pdf.SetFont(QStringLiteral("Tahoma"), 10, bold, italic);
        // y advances before each line is drawn, so the four lines sit at 70, 90, 110 and 130, 20
        // points apart.
        pdf.TextOut(50, y += 20, QStringLiteral("Ćma"));
    }
    const QString path = Path(QStringLiteral("style.pdf"));
    pdf.EndDoc(path);

    const std::vector<PdfFontEntry> fonts = PdfFonts(path);
    ASSERT_EQ(fonts.size(), 4u);
    QStringList names;
    for (const PdfFontEntry& font : fonts) {
        EXPECT_TRUE(font.Embedded) << font.Name.toStdString();
        // section(..., 1) keeps what follows the first '+', so two subsets of the same face would
        // compare equal here.
        names << font.Name.section(QLatin1Char('+'), 1);  // without the subset prefix
    }
    names.sort();
    EXPECT_EQ(names.size(), 4);
    // removeDuplicates returns how many entries it dropped, so 0 means the four faces have four
    // distinct names.
    EXPECT_EQ(names.removeDuplicates(), 0) << names.join(QLatin1Char(' ')).toStdString();
    // All four lines must be found as text, one for each style.
    EXPECT_EQ(PdfText(path, false).count(QStringLiteral("Ćma")), 4);
}

TEST_F(PdfDocumentTest, PagesTakeAnySizeAndTurn) {
    PdfDocument pdf;
    pdf.BeginDoc();
    // Before any size is set, the first page is 595 by 842 points.
    EXPECT_EQ(pdf.PageWidth(), 595);
    EXPECT_EQ(pdf.PageHeight(), 842);
    // This acts on the current, first page: the expected list shows that page written as 842 by
    // 595.
    pdf.SetOrientation(PdfOrientation::Landscape);
    pdf.AddPage();
    // An explicit size is taken as given even while landscape is set, so the second page is 1010
    // wide and 1410 high.
    pdf.SetPageSize(1010, 1410);
    pdf.AddPage();
    pdf.SetPageSize(900, 300);
    // Set after the size, portrait turns the 900 by 300 third page into 300 by 900.
    pdf.SetOrientation(PdfOrientation::Portrait);
    // A new page does not take over the previous page's custom size: the fourth page is back to
    // 595 by 842, in portrait.
    pdf.AddPage();
    // The page from BeginDoc plus the three AddPage calls.
    EXPECT_EQ(pdf.PageCount(), 4);
    const QString path = Path(QStringLiteral("strony.pdf"));
    pdf.EndDoc(path);

    const std::vector<QSizeF> expected = {{842, 595}, {1010, 1410}, {300, 900}, {595, 842}};
    EXPECT_EQ(PdfPageSizes(path), expected);
}

TEST_F(PdfDocumentTest, JpegIsEmbeddedUnchangedWhereAsked) {
    const QString jpeg = WriteJpeg(QStringLiteral("skan.jpg"), 200, 100);
    PdfDocument pdf;
    pdf.BeginDoc();
    const PdfImage image = pdf.AddJpegImage(jpeg);
    EXPECT_EQ(image.Width, 200);
    EXPECT_EQ(image.Height, 100);
    // The image is shown at its natural size, 200 by 100 points, with its top-left corner at
    // 100,50.
    pdf.ShowImage(image, 100, 50, 200, 100);
    // A one-point black rule from x 50 to 500 at y 400 lies below the image, so the two ink
    // regions can be measured apart.
    pdf.SetLineCapRound();
    pdf.SetStrokeColor(0);
    pdf.SetLineWidth(1);
    pdf.SetSolidLine();
    pdf.MoveTo(50, 400);
    pdf.LineTo(500, 400);
    pdf.Stroke();
    const QString path = Path(QStringLiteral("obraz.pdf"));
    pdf.EndDoc(path);

    const std::vector<PdfImageEntry> images = PdfImages(path);
    ASSERT_EQ(images.size(), 1u);
    EXPECT_EQ(images[0].Encoding, QStringLiteral("jpeg"));
    EXPECT_EQ(images[0].Width, 200);
    EXPECT_EQ(images[0].Height, 100);
    const std::vector<QByteArray> streams = PdfImageStreams(path);
    ASSERT_EQ(streams.size(), 1u);
    // The stream equals the source file byte for byte, so the JPEG is embedded without
    // re-encoding.
    EXPECT_EQ(streams[0], ReadFileBytes(jpeg));

    // The image from its top-left corner down, the rule 400 points down.
    const QImage page = RenderPdfPage(path, 1);
    // Only the top 300 rows are searched, which keeps the rule at 400 out of the image's bounds;
    // pixel positions are compared directly with points.
    const QRect ink = InkBounds(page.copy(0, 0, page.width(), 300));
    EXPECT_NEAR(ink.left(), 100, 1);
    EXPECT_NEAR(ink.top(), 50, 1);
    // QRect::right() is left + width − 1, so an image 200 wide starting at 100 ends at 299;
    // likewise its bottom is 50 + 100 − 1 = 149.
    EXPECT_NEAR(ink.right(), 299, 1);
    EXPECT_NEAR(ink.bottom(), 149, 1);
    // The lower part is searched separately, then translated back by 300 rows so its coordinates
    // are page coordinates again.
    const QRect rule = InkBounds(page.copy(0, 300, page.width(), page.height() - 300)).translated(0, 300);
    EXPECT_NEAR(rule.center().y(), 400, 1);
    EXPECT_NEAR(rule.left(), 50, 1);
    EXPECT_NEAR(rule.right(), 500, 1);
}

TEST_F(PdfDocumentTest, DataThatIsNoJpegThrowsAndTheDocumentGoesOn) {
    const QString text = Path(QStringLiteral("notatka.jpg"));
    // This is text under a .jpg name, so the image must be judged by its content.
    ASSERT_TRUE(WriteFileBytes(text, "to nie jest obraz\n"));
    const QString jpeg = WriteJpeg(QStringLiteral("dobry.jpg"), 40, 30);
    PdfDocument pdf;
    pdf.BeginDoc();
    // A throw here must not spoil the document: the good image added later still ends up in the
    // file.
    EXPECT_THROW(pdf.AddJpegImage(text), PdfError);
    try {
        pdf.AddJpegImage(Path(QStringLiteral("brak.jpg")));
        ADD_FAILURE() << "a missing file was taken";
    } catch (const PdfError& error) {
        // A missing file has its own reason, NotFound, separate from data that is not a JPEG.
        EXPECT_EQ(error.Cause().reason, FailureReason::NotFound);
        // The message the user sees must not carry the system's English error text.
        EXPECT_FALSE(QString::fromUtf8(error.what()).contains(QStringLiteral("No such file")));
    }
    pdf.ShowImage(pdf.AddJpegImage(jpeg), 0, 0, 40, 30);
    const QString path = Path(QStringLiteral("dalej.pdf"));
    pdf.EndDoc(path);
    // Only the one good image is stored; the two refused ones leave nothing behind.
    EXPECT_EQ(PdfImages(path).size(), 1u);
}

TEST_F(PdfDocumentTest, AFolderThatIsNotThereIsReported) {
    PdfDocument pdf;
    pdf.BeginDoc();
    const QString path = Path(QStringLiteral("brak/plik.pdf"));
    // EndDoc reports the missing folder by throwing rather than creating it.
    EXPECT_THROW(pdf.EndDoc(path), PdfError);
    EXPECT_FALSE(QFile::exists(path));
}

// A write that fails half-way (the file size limit stands in for a full
// disk) leaves the older file of that name as it was, and nothing else.
TEST_F(PdfDocumentTest, AFailedWriteKeepsTheOlderFileWhole) {
    const QString path = Path(QStringLiteral("stary.pdf"));
    // A recognisable older file of 220 bytes (22 bytes repeated ten times), compared whole after
    // the failure.
    const QByteArray older = QByteArray("%PDF-1.4 starszy plik\n").repeated(10);
    ASSERT_TRUE(WriteFileBytes(path, older));
    PdfDocument pdf;
    pdf.BeginDoc();
    // Three large images on their own pages make the output larger than the 4096-byte limit set
    // below, so the write fails part-way through.
    for (int i = 0; i < 3; ++i) {
        pdf.ShowImage(pdf.AddJpegImage(WriteJpeg(QStringLiteral("duzy%1.jpg").arg(i), 600, 600)), 0, 0, 500, 500);
        pdf.AddPage();
    }

    rlimit saved{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    // Exceeding RLIMIT_FSIZE sends SIGXFSZ, which by default ends the process; with the signal
    // ignored, the write fails with an error instead.
    const auto savedHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = saved;
    // Only the soft limit is lowered, so the saved limit can be restored afterwards.
    small.rlim_cur = 4096;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    bool thrown = false;
    try {
        pdf.EndDoc(path);
    } catch (const PdfError&) {
        thrown = true;
    }
    // The limit and the handler are restored before any check, so later tests in this process are
    // not held to 4096 bytes.
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, savedHandler);

    EXPECT_TRUE(thrown);
    // The older file must be byte-identical, and the patterns below catch any leftover whose name
    // starts with the target's name or contains .pdf.
    EXPECT_EQ(ReadFileBytes(path), older);
    QStringList left = QDir(dir.path()).entryList({QStringLiteral("*.pdf*"), QStringLiteral("stary*")}, QDir::Files);
    EXPECT_EQ(left, QStringList{QStringLiteral("stary.pdf")});
}

// Why a PDF could not be written, as the user reads it: the path and a
// Polish reason, caused for real (a folder that is not there, a full disk, a
// read-only disk, a folder the user may not write in). Nothing is left
// behind, and an older file of that name stays as it was: also for a
// document small enough to be written only when the file is closed.
class PdfWriteFailure : public ::testing::TestWithParam<std::pair<WriteFault, const char*>> {};

// Each fault is tried with text or a blank page, each written as a new file and over an older one;
// the missing folder has no older-file case.
TEST_P(PdfWriteFailure, NamesThePathAndThePolishReasonAndLeavesTheOlderFile) {
    // Real failures need a disk of the test's own: as root here, elsewhere in
    // a private user and mount namespace.
    if (::geteuid() != 0 && !OnTinyDisk()) return RunThisTestOnTinyDisk();
    const auto [fault, reason] = GetParam();
    for (const bool text : {true, false}) {
        for (const bool older : {false, true}) {
            // With the folder missing there can be no older file in it, so that pairing is
            // skipped.
            if (older && fault == WriteFault::MissingFolder) continue;
            SCOPED_TRACE(testing::Message()
                         << (text ? "text" : "a blank page") << (older ? ", over an older file" : ", a new file"));
            // A new FullFilesystem is made for each combination, so one case's leftovers cannot
            // reach the next.
            FullFilesystem disk;
            ASSERT_TRUE(disk.Mounted());
            if (older) {
                // The older file is written through disk.Path() before the fault is brought on;
                // the final check reads it back through path, so for these faults both name the
                // same file.
                ASSERT_TRUE(WriteFileBytes(disk.Path() + "opis.pdf", "%PDF-1.4 starszy"));
            }
            const QString path = disk.Bring(fault) + "opis.pdf";
            PdfDocument pdf;
            pdf.BeginDoc();
            if (text) {
                pdf.SetFont(QStringLiteral("Tahoma"), 10);
                pdf.TextOut(50, 50, QStringLiteral("Zażółć gęślą jaźń"));
            }
            try {
                pdf.EndDoc(path);
                ADD_FAILURE() << "written";
            } catch (const PdfError& error) {
                // The exact text is a fixed heading, a blank line, the path as given, and then the
                // reason in parentheses.
                EXPECT_EQ(QString::fromUtf8(error.what()),
                          "Nie można zapisać pliku PDF:\n\n" + path + " (" + QString::fromUtf8(reason) + ")");
            }
            // The fault is lifted before the folder is listed and the older file is read back.
            disk.Release();
            QStringList left = QDir(disk.Path()).entryList(QDir::Files | QDir::Hidden);
            // Only .filler is ignored; any other leftover fails the check, hidden files included,
            // since QDir::Hidden is listed.
            left.removeAll(QStringLiteral(".filler"));
            EXPECT_EQ(left, older ? QStringList{"opis.pdf"} : QStringList());
            if (older) {
                EXPECT_EQ(ReadFileBytes(path), "%PDF-1.4 starszy");
            }
        }
    }
}

// Test names come from WriteFaultName, one for each fault.
INSTANTIATE_TEST_SUITE_P(Failures, PdfWriteFailure,
                         ::testing::Values(std::pair{WriteFault::MissingFolder, "plik lub folder nie istnieje"},
                                           std::pair{WriteFault::FullDisk, "brak miejsca na dysku"},
                                           std::pair{WriteFault::ReadOnlyDisk, "dysk jest tylko do odczytu"},
                                           std::pair{WriteFault::ClosedFolder, "brak uprawnień"}),
                         [](const auto& info) { return std::string(WriteFaultName(info.param.first)); });

// A page beyond the largest the PDF format has is named so, not by the
// library's error number.
TEST_F(PdfDocumentTest, APageTooLargeIsNamedSo) {
    PdfDocument pdf;
    pdf.BeginDoc();
    try {
        // The size is refused as soon as it is set, before EndDoc, so no path is involved.
        pdf.SetPageSize(20000, 20000);
        FAIL() << "a page of 20000 points was taken";
    } catch (const PdfError& error) {
        EXPECT_EQ(error.Cause().reason, FailureReason::PageTooLarge);
        // With no path to name, the message is the creation heading followed by the reason in
        // parentheses.
        EXPECT_EQ(QString::fromUtf8(error.what()), "Nie można utworzyć dokumentu PDF (strona jest za duża)");
    }
}

}  // namespace
