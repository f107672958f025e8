/*
 * Runs poppler's command-line tools over a PDF and parses their text output into page sizes, info
 * fields, images, fonts, text and word boxes, or renders a page to an image. Every reader goes
 * through RunTool, which waits up to two minutes and returns standard output whatever the exit, so
 * a failing tool gives empty or short results rather than an error.
 */
#include "support/pdf_reading.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QXmlStreamReader>

QString RunTool(const QString& program, const QStringList& arguments, int* exitCode) {
    QProcess process;
    process.setProcessChannelMode(QProcess::SeparateChannels);
    process.start(program, arguments);
    const bool finished = process.waitForFinished(120000);
    // -1 also covers a tool that crashed or did not finish in time; its standard output is still
    // returned.
    if (exitCode) *exitCode = finished && process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    return QString::fromUtf8(process.readAllStandardOutput());
}

std::vector<QSizeF> PdfPageSizes(const QString& path) {
    // Matches lines such as "Page    3 size: 595.276 x 841.89 pts" and captures the width and
    // height; MultilineOption lets ^ match at each line's start.
    static const QRegularExpression line(QStringLiteral(R"(^Page\s+\d+ size:\s+([\d.]+) x ([\d.]+) pts)"),
                                         QRegularExpression::MultilineOption);
    std::vector<QSizeF> sizes;
    // The -f 1 -l 100000 range makes pdfinfo print a size line for every page, not just a summary.
    const QString out = RunTool(QStringLiteral("pdfinfo"), {QStringLiteral("-f"), QStringLiteral("1"),
                                                            QStringLiteral("-l"), QStringLiteral("100000"), path});
    for (auto match = line.globalMatch(out); match.hasNext();) {
        const auto m = match.next();
        sizes.emplace_back(m.captured(1).toDouble(), m.captured(2).toDouble());
    }
    return sizes;
}

QString PdfInfoField(const QString& path, const QString& field) {
    const QString out = RunTool(QStringLiteral("pdfinfo"), {path});
    for (const QString& line : out.split(QLatin1Char('\n'))) {
        // The name must start the line and be followed by a colon, e.g. field Title on "Title:
        // Report" gives "Report".
        if (!line.startsWith(field + QLatin1Char(':'))) continue;
        return line.mid(field.size() + 1).trimmed();
    }
    return {};
}

std::vector<PdfImageEntry> PdfImages(const QString& path) {
    std::vector<PdfImageEntry> images;
    const QStringList lines = RunTool(QStringLiteral("pdfimages"), {QStringLiteral("-list"), path})
                                  .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    for (qsizetype i = 2; i < lines.size(); ++i) {  // after the heading and its rule
        const QStringList fields = lines[i].simplified().split(QLatin1Char(' '));
        // Rows with fewer than ten fields are skipped; in the others, fields 0, 3, 4 and 8 are the
        // page, width, height and encoding.
        if (fields.size() < 10) continue;
        images.push_back({fields[0].toInt(), fields[3].toInt(), fields[4].toInt(), fields[8]});
    }
    return images;
}

std::vector<QByteArray> PdfImageStreams(const QString& path) {
    QTemporaryDir folder;
    RunTool(QStringLiteral("pdfimages"), {QStringLiteral("-all"), path, folder.filePath(QStringLiteral("image"))});
    std::vector<QByteArray> streams;
    // pdfimages numbers its files with zero-padded counters, so name order is extraction order.
    const QStringList names = QDir(folder.path()).entryList(QDir::Files, QDir::Name);
    for (const QString& name : names) {
        QFile file(folder.filePath(name));
        if (file.open(QIODevice::ReadOnly)) streams.push_back(file.readAll());
    }
    return streams;
}

std::vector<PdfFontEntry> PdfFonts(const QString& path) {
    std::vector<PdfFontEntry> fonts;
    const QStringList lines = RunTool(QStringLiteral("pdffonts"), {path}).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    if (lines.size() < 2) return fonts;
    // Columns are placed under the heading's words; the rule below it gives
    // each column's width.
    const QStringList rule = lines[1].split(QLatin1Char(' '));
    // Each column is (start, width) taken from the dashes, e.g. the rule "---- ---" gives (0,4)
    // and (5,3), where +1 steps over the single space.
    std::vector<std::pair<int, int>> columns;
    int at = 0;
    for (const QString& dashes : rule) {
        columns.emplace_back(at, int(dashes.size()));
        at += int(dashes.size()) + 1;
    }
    for (qsizetype i = 2; i < lines.size(); ++i) {
        auto column = [&](size_t n) { return lines[i].mid(columns[n].first, columns[n].second).trimmed(); };
        // A rule with fewer than four columns stops before any row is read, since column 3, the
        // embedded flag, is needed.
        if (columns.size() < 4) break;
        fonts.push_back({column(0), column(1), column(3) == QLatin1String("yes")});
    }
    return fonts;
}

QString PdfText(const QString& path, bool layout) {
    QStringList arguments;
    if (layout) arguments << QStringLiteral("-layout");
    // "-" sends the text to standard output, where RunTool collects it.
    arguments << path << QStringLiteral("-");
    return RunTool(QStringLiteral("pdftotext"), arguments);
}

std::vector<PdfWord> PdfWords(const QString& path) {
    std::vector<PdfWord> words;
    QXmlStreamReader xml(RunTool(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), path, QStringLiteral("-")}));
    int page = 0;
    while (!xml.atEnd()) {
        // Only start elements matter. Each page element raises the counter, so every word carries
        // the number of the page before it, counted from 1.
        if (xml.readNext() != QXmlStreamReader::StartElement) continue;
        if (xml.name() == QLatin1String("page")) {
            ++page;
        } else if (xml.name() == QLatin1String("word")) {
            const auto a = xml.attributes();
            PdfWord word;
            word.Page = page;
            word.XMin = a.value(QStringLiteral("xMin")).toDouble();
            word.YMin = a.value(QStringLiteral("yMin")).toDouble();
            word.XMax = a.value(QStringLiteral("xMax")).toDouble();
            word.YMax = a.value(QStringLiteral("yMax")).toDouble();
            // readElementText also moves the reader past the word's end element.
            word.Text = xml.readElementText();
            words.push_back(word);
        }
    }
    return words;
}

PdfWord FindPdfWord(const std::vector<PdfWord>& words, const QString& text, int page) {
    for (const PdfWord& word : words)
        if (word.Text == text && (page == 0 || word.Page == page)) return word;
    return {};
}

QImage RenderPdfPage(const QString& path, int page) {
    QTemporaryDir folder;
    const QString prefix = folder.filePath(QStringLiteral("page"));
    const QString number = QString::number(page);
    // With -r 72 one pixel is one point, and -singlefile drops the page-number suffix, so the file
    // is exactly prefix.png. When no file is written, the result is a null QImage.
    RunTool(QStringLiteral("pdftoppm"),
            {QStringLiteral("-r"), QStringLiteral("72"), QStringLiteral("-f"), number, QStringLiteral("-l"), number,
             QStringLiteral("-png"), QStringLiteral("-singlefile"), path, prefix});
    return QImage(prefix + QStringLiteral(".png"));
}

QRect InkBounds(const QImage& image) {
    QRect bounds;
    const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < rgb.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(rgb.constScanLine(y));
        for (int x = 0; x < rgb.width(); ++x) {
            const QRgb c = line[x];
            // A pixel with every channel above 235 counts as paper; each other pixel widens the
            // box by union, starting from a null rectangle.
            if (qRed(c) > 235 && qGreen(c) > 235 && qBlue(c) > 235) continue;
            bounds |= QRect(x, y, 1, 1);
        }
    }
    return bounds;
}
