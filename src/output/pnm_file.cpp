/*
 * Writes a QImage as a binary P4, P5 or P6 file with its resolution in a header comment, and reads
 * such a file back as a JpegLineSource. HeaderNumber parses the header and gathers its comments
 * for ReadDensity. Fill then reads one fixed-size line per requested line, in file order, and
 * expands bitmap bits to gray bytes.
 */
#include "output/pnm_file.h"

#include "output/jpeg_encoder.h"
#include "output/whole_file_writer.h"

#include <QFile>
#include <QIODevice>

#include <cctype>
#include <cstring>

namespace {

// With index 0 white and index 1 black, a set bit is black, as in a P4 bitmap, so the image's
// lines are written unchanged.
bool IsWhiteOnBlackLineArt(const QImage& image) {
    const QList<QRgb> colours = image.colorTable();
    return image.format() == QImage::Format_Mono && colours.size() == 2 && qGray(colours[0]) == 255 &&
           qGray(colours[1]) == 0;
}

// The comment that keeps the page's resolution, which the format itself has
// no place for: "# dots per metre: 23622 23622".
constexpr char kDensityComment[] = "# dots per metre: ";

// A header's next number, after blanks and comments; -1 when there is none.
// The comments passed are added to `comments`.
qint64 HeaderNumber(QIODevice& file, QByteArray& comments) {
    char c = 0;
    for (;;) {
        if (!file.getChar(&c)) return -1;
        if (c == '#') {
            // The comment is kept with its '#' up to the end of the line, which is what
            // ReadDensity's prefix match expects.
            while (c != '\n' && c != '\r') {
                comments += c;
                if (!file.getChar(&c)) return -1;
            }
            comments += '\n';
        } else if (!std::isspace(static_cast<unsigned char>(c))) {
            break;
        }
    }
    qint64 number = 0;
    int digits = 0;
    while (c >= '0' && c <= '9') {
        number = number * 10 + (c - '0');
        // At most nine digits are read, so the value stays below 1e9 and fits an int.
        if (++digits > 9) return -1;
        if (!file.getChar(&c)) return -1;
    }
    // One blank ends the number; in the last one, it is the last byte of the header.
    return digits > 0 && std::isspace(static_cast<unsigned char>(c)) ? number : -1;
}

class PnmLines : public JpegLineSource {
public:
    bool Open(const QString& path) {
        File.setFileName(path);
        if (!File.open(QIODevice::ReadOnly)) return false;
        char magic[2] = {};
        if (File.read(magic, 2) != 2 || magic[0] != 'P' || (magic[1] != '4' && magic[1] != '5' && magic[1] != '6'))
            return false;
        Kind = magic[1];
        QByteArray comments;
        const qint64 width = HeaderNumber(File, comments);
        const qint64 height = HeaderNumber(File, comments);
        if (width <= 0 || height <= 0 || width > 1'000'000 || height > 1'000'000) return false;
        // Only a P4 has no largest-value field; P5 and P6 must give exactly 255, the one 8-bit
        // depth Fill reads.
        if (Kind != '4' && HeaderNumber(File, comments) != 255) return false;
        Width = int(width);
        Height = int(height);
        ReadDensity(comments);
        // Bytes per file line: a 10-pixel line takes 2 in P4, 10 in P5 and 30 in P6.
        LineBytes = Kind == '4' ? (Width + 7) / 8 : Kind == '5' ? Width : qsizetype(Width) * 3;
        if (Kind == '4') Bits.resize(LineBytes);
        return true;
    }

    QSize Size() const override { return QSize(Width, Height); }
    // P4 also reports Gray8, since Fill expands each bit to a 0 or 255 byte.
    Pixels Layout() const override { return Kind == '6' ? Pixels::Rgb24 : Pixels::Gray8; }
    QSize DotsPerMeter() const override { return Density.isEmpty() ? JpegLineSource::DotsPerMeter() : Density; }

    // The first line's index is ignored: lines come in file order, with one read of LineBytes per
    // requested line, and a short read fails.
    bool Fill(int, int count, uchar* const* lines) override {
        for (int i = 0; i < count; ++i) {
            if (Kind != '4') {
                if (File.read(reinterpret_cast<char*>(lines[i]), LineBytes) != LineBytes) return false;
                continue;
            }
            // Line art: a set bit is black, the leftmost pixel in the highest bit.
            if (File.read(Bits.data(), LineBytes) != LineBytes) return false;
            // For x = 10 the bit is in byte 1 at shift 5; a set bit gives 0 (black), a clear one
            // gives 255.
            for (int x = 0; x < Width; ++x) lines[i][x] = (Bits[x >> 3] >> (7 - (x & 7))) & 1 ? 0 : 255;
        }
        return true;
    }

private:
    void ReadDensity(const QByteArray& comments) {
        for (const QByteArray& line : comments.split('\n')) {
            if (!line.startsWith(kDensityComment)) continue;
            // sizeof counts the terminating NUL, hence the -1; the rest must be exactly two
            // numbers separated by one blank.
            const QList<QByteArray> numbers = line.mid(sizeof kDensityComment - 1).split(' ');
            if (numbers.size() != 2) continue;
            bool across = false;
            bool down = false;
            const QSize density(numbers[0].toInt(&across), numbers[1].toInt(&down));
            // Only two positive numbers are taken; a later valid comment overrides an earlier one.
            if (across && down && density.width() > 0 && density.height() > 0) Density = density;
        }
    }

    QFile File;
    char Kind = '6';
    int Width = 0;
    int Height = 0;
    QSize Density;  // dots per metre, when the header keeps them
    qsizetype LineBytes = 0;
    QByteArray Bits;
};

}  // namespace

std::unique_ptr<JpegLineSource> OpenPnmLines(const QString& path) {
    auto lines = std::make_unique<PnmLines>();
    if (!lines->Open(path)) return nullptr;
    return lines;
}

bool WritePnmFile(const QImage& image, const QString& path, FailureCause* why) {
    if (image.isNull()) return false;
    QImage lines;
    char kind = '6';
    qsizetype bytesPerLine = qsizetype(image.width()) * 3;
    if (IsWhiteOnBlackLineArt(image)) {
        lines = image;
        kind = '4';
        bytesPerLine = (qsizetype(image.width()) + 7) / 8;
    } else if (image.format() == QImage::Format_Grayscale8 || image.format() == QImage::Format_Grayscale16) {
        lines = image.convertToFormat(QImage::Format_Grayscale8);
        kind = '5';
        bytesPerLine = image.width();
    } else {
        // Every other format, colour-table and alpha formats included, becomes 3 bytes per pixel,
        // and alpha is dropped.
        lines = image.convertToFormat(QImage::Format_RGB888);
    }
    if (lines.isNull()) return false;

    // The density comment is written whatever the image's values are; the reader ignores it unless
    // both values are positive.
    QByteArray header = QByteArrayLiteral("P") + kind + '\n' + kDensityComment +
                        QByteArray::number(image.dotsPerMeterX()) + ' ' + QByteArray::number(image.dotsPerMeterY()) +
                        '\n' + QByteArray::number(lines.width()) + ' ' + QByteArray::number(lines.height()) + '\n';
    if (kind != '4') header += "255\n";
    // A scanner's page is a working file: it is made a JPEG at once.
    return WriteWholeFile(
        path,
        [&](QIODevice& file) {
            if (file.write(header) != header.size()) return false;
            for (int y = 0; y < lines.height(); ++y) {
                const char* line = reinterpret_cast<const char*>(lines.constScanLine(y));
                // Only bytesPerLine bytes are written per line, since QImage pads its scanlines to
                // a multiple of four bytes.
                if (file.write(line, bytesPerLine) != bytesPerLine) return false;
            }
            return true;
        },
        FileDurability::Unsynced, why);
}
