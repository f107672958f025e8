#include "output/user_guide_pdf.h"

#include "support/pdf_reading.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

TEST(UserGuidePdfTest, TitleHeadingsAndParagraphsKeepTheirOrderAcrossPages) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath("przewodnik.pdf");
    QString text = "# Przewodnik\n\nPierwszy akapit o archiwum.\n\n## Skanowanie\n";
    // Enough paragraphs to need a second page.
    for (int i = 1; i <= 80; ++i) text += QStringLiteral("Akapit numer %1 o skanowaniu dokumentów.\n").arg(i);
    text += "## Kopia danych\nOstatni akapit.\n";
    WriteUserGuidePdf(text, path);

    EXPECT_GE(PdfPageSizes(path).size(), 2u);
    const QString shown = PdfText(path, false);
    const int title = shown.indexOf("Przewodnik");
    const int first = shown.indexOf("Pierwszy akapit o archiwum.");
    const int scanning = shown.indexOf("Skanowanie");
    const int last = shown.indexOf("Ostatni akapit.");
    EXPECT_GE(title, 0);
    EXPECT_LT(title, first);
    EXPECT_LT(first, scanning);
    EXPECT_LT(scanning, last);
    EXPECT_FALSE(shown.contains("## ")) << "markers are not printed";
    // The footer on the last page only.
    const QStringList pages = shown.split('\f');
    EXPECT_FALSE(pages.first().contains("Wydruk z programu: Dokarium"));
    EXPECT_TRUE(shown.contains("Wydruk z programu: Dokarium"));
}

TEST(UserGuidePdfTest, TheShippedGuideCoversEveryTask) {
    const QString guide = QStringLiteral(DOKARIUM_BIN_DIR) + "dk.pdf";
    const QString shown = PdfText(guide, false);
    for (const char* heading :
         {"Co program przechowuje", "Otwieranie i tworzenie archiwum", "Dodawanie dokumentów", "Wyszukiwanie dokumentów",
          "Skanowanie", "Eksport do PDF", "Poczta e-mail", "Kopia danych i odtwarzanie"})
        EXPECT_TRUE(shown.contains(QString::fromUtf8(heading))) << heading;
    EXPECT_EQ(PdfInfoField(guide, "Title"), QStringLiteral("Dokarium — przewodnik użytkownika"));
}

}  // namespace
