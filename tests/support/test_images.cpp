/*
 * Makes image fixtures for tests: JPEG, PNG and GIF files of chosen kinds, files damaged in known
 * ways, and colour comparisons for decoded pictures. JPEGs come from Qt's writer or from
 * EncodedJpeg driving libjpeg directly, optionally with an EXIF orientation segment spliced in
 * after the start-of-image marker. PNG and GIF files are assembled chunk by chunk and block by
 * block, so that bit depths and colour types Qt would not pick can be written. The damaged JPEGs
 * start from one detailed baseline picture, find where its picture data begins and cut or alter it
 * halfway. The Write functions return whether the file was written; a libjpeg error instead ends
 * the program.
 */
#include "support/test_images.h"

#include <QBuffer>
#include <QFile>
#include <QPainter>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <map>
#include <utility>
#include <vector>

#include <jpeglib.h>

// Halves are integer divisions, so odd sizes give the extra column or row to the right or bottom:
// width 5 gives midX 2, left 2 columns, right 3.
QImage QuadrantImage(int width, int height) {
    QImage image(width, height, QImage::Format_RGB32);
    const int midX = width / 2;
    const int midY = height / 2;
    QPainter painter(&image);
    painter.fillRect(0, 0, midX, midY, QColor::fromRgba(kTopLeftColour));
    painter.fillRect(midX, 0, width - midX, midY, QColor::fromRgba(kTopRightColour));
    painter.fillRect(0, midY, midX, height - midY, QColor::fromRgba(kBottomLeftColour));
    painter.fillRect(midX, midY, width - midX, height - midY, QColor::fromRgba(kBottomRightColour));
    return image;
}

namespace {

// An APP1 segment holding a big-endian TIFF block with one IFD entry: the
// orientation tag 0x0112, type SHORT, count 1.
QByteArray ExifOrientationSegment(int orientation) {
    QByteArray tiff = QByteArray::fromHex(
        "4D4D002A00000008"  // "MM", 42, first IFD at offset 8
        "0001"              // one entry
        "011200030000000100");
    // Only the low byte of `orientation` is written, as the second byte of the big-endian SHORT
    // value.
    tiff += char(orientation);
    tiff += QByteArray::fromHex(
        "0000"        // value padding
        "00000000");  // no next IFD
    const QByteArray payload = QByteArray("Exif\0\0", 6) + tiff;
    // The APP1 length counts its own two length bytes but not the marker, hence the added 2.
    const int length = static_cast<int>(payload.size()) + 2;
    QByteArray segment = QByteArray::fromHex("FFE1");
    segment += char(length >> 8);
    segment += char(length & 0xFF);
    return segment + payload;
}

bool WriteBytes(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    // Truncates any existing file and succeeds only when every byte was written.
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// The encoder of libjpeg, destroyed with its owner; an error of libjpeg ends
// the test program, which is what a fixture that cannot be made calls for.
struct Compressor {
    jpeg_error_mgr Errors{};
    jpeg_compress_struct Info{};
    unsigned char* Bytes = nullptr;
    unsigned long Size = 0;
    // jpeg_mem_dest makes libjpeg allocate the output buffer and set Bytes and Size when
    // compression finishes; the destructor frees that buffer with free.
    Compressor() {
        Info.err = jpeg_std_error(&Errors);
        jpeg_create_compress(&Info);
        jpeg_mem_dest(&Info, &Bytes, &Size);
    }
    Compressor(const Compressor&) = delete;
    Compressor& operator=(const Compressor&) = delete;
    ~Compressor() {
        jpeg_destroy_compress(&Info);
        std::free(Bytes);
    }
};

// The pixel of `colour` as the encoder takes it for `kind`: CMYK inks
// inverted, so that each ink's byte is the colour's own channel and black is
// none (255).
void PutPixel(QRgb colour, JpegKind kind, unsigned char* out) {
    if (kind == JpegKind::Gray) {
        out[0] = static_cast<unsigned char>(qGray(colour));
        return;
    }
    out[0] = static_cast<unsigned char>(qRed(colour));
    out[1] = static_cast<unsigned char>(qGreen(colour));
    out[2] = static_cast<unsigned char>(qBlue(colour));
    if (kind == JpegKind::Cmyk || kind == JpegKind::Ycck) out[3] = 255;
}

// Feeds the image to libjpeg one scanline at a time through a single reused buffer of width times
// components bytes.
QByteArray EncodedJpeg(const QImage& image, JpegKind kind) {
    Compressor jpeg;
    jpeg_compress_struct& info = jpeg.Info;
    info.image_width = JDIMENSION(image.width());
    info.image_height = JDIMENSION(image.height());
    const bool inks = kind == JpegKind::Cmyk || kind == JpegKind::Ycck;
    info.input_components = kind == JpegKind::Gray ? 1 : inks ? 4 : 3;
    info.in_color_space = kind == JpegKind::Gray ? JCS_GRAYSCALE : inks ? JCS_CMYK : JCS_RGB;
    // in_color_space and input_components must be set before jpeg_set_defaults, which chooses its
    // defaults from them.
    jpeg_set_defaults(&info);
    if (inks) jpeg_set_colorspace(&info, kind == JpegKind::Cmyk ? JCS_CMYK : JCS_YCCK);  // with Adobe's marker
    jpeg_set_quality(&info, 95, TRUE);
    info.density_unit = 1;  // dots per inch, as a scanning program writes them
    info.X_density = 300;
    info.Y_density = 300;
    // Replaces the single baseline scan with libjpeg's simple progressive scan sequence.
    if (kind == JpegKind::Progressive) jpeg_simple_progression(&info);
    jpeg_start_compress(&info, TRUE);
    std::vector<unsigned char> line(size_t(image.width()) * size_t(info.input_components));
    while (info.next_scanline < info.image_height) {
        const int y = int(info.next_scanline);
        for (int x = 0; x < image.width(); ++x)
            PutPixel(image.pixel(x, y), kind, line.data() + size_t(x) * size_t(info.input_components));
        JSAMPROW row = line.data();
        jpeg_write_scanlines(&info, &row, 1);
    }
    jpeg_finish_compress(&info);
    // Copies the bytes out before the Compressor's destructor frees them.
    return QByteArray(reinterpret_cast<const char*>(jpeg.Bytes), qsizetype(jpeg.Size));
}

// Where the picture data of the JPEG `jpeg` begins: after its (first)
// start-of-scan segment.
qsizetype PictureDataStart(const QByteArray& jpeg) {
    const qsizetype scan = jpeg.indexOf(QByteArray::fromHex("FFDA"));
    if (scan < 0) return -1;
    // The segment length, big-endian in the two bytes after the marker, counts itself: an FFDA at
    // 100 with length 12 puts the picture data at 114.
    return scan + 2 + ((quint8(jpeg[scan + 2]) << 8) | quint8(jpeg[scan + 3]));
}

// A 256 x 192 picture with detail everywhere, encoded as a baseline JPEG.
QByteArray DetailedJpegBytes() {
    // The pixel formula keeps neighbouring pixels different, so the compressed picture data is
    // long enough to cut or alter in the middle.
    QImage image(256, 192, QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            image.setPixel(x, y, qRgb((x * 7 + y * 3) % 256, (x * y) % 256, (x ^ y) * 2 % 256));
    return EncodedJpeg(image, JpegKind::Baseline);
}

}  // namespace

bool WriteJpegWithOrientation(const QImage& image, const QString& path, int orientation) {
    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    buffer.open(QIODevice::WriteOnly);
    if (!image.save(&buffer, "JPEG", 95)) return false;
    jpeg.insert(2, ExifOrientationSegment(orientation));  // right after the start-of-image marker
    return WriteBytes(path, jpeg);
}

const char* JpegKindName(JpegKind kind) {
    switch (kind) {
        case JpegKind::Baseline:
            return "baseline";
        case JpegKind::Progressive:
            return "progressive";
        case JpegKind::Gray:
            return "gray";
        case JpegKind::Cmyk:
            return "CMYK";
        case JpegKind::Ycck:
            return "YCCK";
    }
    // Reached only for a value outside the enumeration.
    return "";
}

bool WriteJpegOfKind(const QImage& image, const QString& path, JpegKind kind, int orientation) {
    QByteArray jpeg = EncodedJpeg(image, kind);
    // Orientation 0 or below adds no EXIF segment.
    if (orientation > 0) jpeg.insert(2, ExifOrientationSegment(orientation));  // right after the start-of-image marker
    return WriteBytes(path, jpeg);
}

bool WriteCutOffJpeg(const QString& path) {
    const QByteArray jpeg = DetailedJpegBytes();
    const qsizetype start = PictureDataStart(jpeg);
    if (start < 0) return false;
    // Keeps the headers and the first half of the picture data: data starting at 600 in a
    // 10600-byte file keeps 600 + 5000 = 5600 bytes.
    return WriteBytes(path, jpeg.left(start + (jpeg.size() - start) / 2));
}

bool WriteCorruptJpeg(const QString& path) {
    QByteArray jpeg = DetailedJpegBytes();
    const qsizetype start = PictureDataStart(jpeg);
    if (start < 0) return false;
    // Both overwritten bytes lie within the picture data, halfway through it.
    const qsizetype middle = start + (jpeg.size() - start) / 2;
    jpeg[middle] = char(0xFF);
    jpeg[middle + 1] = char(0xD3);  // a restart marker in a file that has none
    return WriteBytes(path, jpeg);
}

bool WriteJpegWithStrayBytes(const QString& path) {
    // More than the decoder reads ahead of the picture's last block, so
    // that libjpeg finds them (and warns of them) looking for the marker.
    QByteArray stray;
    // Values 1 to 64, none of them 0xFF, so the stray bytes form no marker.
    for (char byte = 1; byte <= 64; ++byte) stray += byte;
    QByteArray jpeg = DetailedJpegBytes();
    // Assumes the encoder's last two bytes are the end-of-image marker.
    jpeg.insert(jpeg.size() - 2, stray);  // before the end-of-image marker
    return WriteBytes(path, jpeg);
}

bool WriteJpegWithTrailer(const QString& path) {
    // A video's first box, then data that holds markers of its own.
    QByteArray trailer = QByteArray::fromHex("0000001C66747970") + "mp42" + QByteArray(16, '\0');
    for (int i = 0; i < 4096; ++i) trailer += char((i * 37) & 0xFF);
    trailer += QByteArray::fromHex("FFD8FFE0FFD9");
    // The trailer follows the complete JPEG, after its end-of-image marker.
    return WriteBytes(path, DetailedJpegBytes() + trailer);
}

bool WriteQuadrantJpeg(const QString& path, int width, int height) {
    // Line by line, as a photo of tens of megapixels takes long to paint.
    QImage image(width, height, QImage::Format_RGB888);
    // Null when the image cannot be allocated or a side is zero.
    if (image.isNull()) return false;
    const int midX = width / 2;
    for (int half = 0; half < 2; ++half) {
        const QRgb left = half == 0 ? kTopLeftColour : kBottomLeftColour;
        const QRgb right = half == 0 ? kTopRightColour : kBottomRightColour;
        const int first = half == 0 ? 0 : height / 2;
        const int last = half == 0 ? height / 2 : height;
        // Only each half's first line is painted; memcpy copies it to the rest. With height 1 the
        // first half is empty, and the second half paints row 0 with the bottom colours.
        uchar* line = image.scanLine(first);
        for (int x = 0; x < width; ++x) {
            const QRgb colour = x < midX ? left : right;
            line[x * 3] = uchar(qRed(colour));
            line[x * 3 + 1] = uchar(qGreen(colour));
            line[x * 3 + 2] = uchar(qBlue(colour));
        }
        for (int y = first + 1; y < last; ++y) std::memcpy(image.scanLine(y), line, size_t(width) * 3);
    }
    return image.save(path, "JPEG", 90);
}

namespace {

quint32 Crc32(const QByteArray& bytes) {
    // Bitwise reflected CRC-32, the checksum PNG needs over each chunk's type and data; 0u - (crc
    // & 1u) is all ones exactly when the low bit is set.
    quint32 crc = 0xFFFFFFFFu;
    for (const char byte : bytes) {
        crc ^= quint8(byte);
        for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

QByteArray BigEndian(quint32 value) {
    const char bytes[4] = {char(value >> 24), char(value >> 16), char(value >> 8), char(value)};
    return QByteArray(bytes, 4);
}

QByteArray PngChunk(const QByteArray& type, const QByteArray& data) {
    // The length counts the data only; the CRC covers type and data.
    return BigEndian(quint32(data.size())) + type + data + BigEndian(Crc32(type + data));
}

}  // namespace

// Width and height are written big-endian, as IHDR needs.
bool WritePngHeaderOnly(const QString& path, int width, int height) {
    // 8-bit RGB, deflate, no filter method, no interlace.
    const QByteArray header =
        BigEndian(quint32(width)) + BigEndian(quint32(height)) + QByteArray::fromHex("0802000000");
    // The pixel data only begins: a deflate stream's header.
    return WriteBytes(path, QByteArray::fromHex("89504E470D0A1A0A") + PngChunk("IHDR", header) +
                                PngChunk("IDAT", QByteArray::fromHex("789C")) + PngChunk("IEND", QByteArray()));
}

bool WriteDamagedPng(const QString& path) {
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    if (!QuadrantImage(64, 64).save(&buffer, "PNG")) return false;
    // data is the offset of the type "IDAT"; its data begins at data + 4, after the two zlib
    // header bytes the flipped byte at data + 10 is the fifth byte of the deflate stream.
    const qsizetype data = png.indexOf("IDAT");
    if (data < 0) return false;
    png[data + 10] = char(png[data + 10] ^ 0x5A);
    return WriteBytes(path, png);
}

namespace {

// The image's colours (alpha ignored) in the order they first appear.
std::vector<QRgb> PaletteOf(const QImage& image) {
    std::vector<QRgb> palette;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            // Alpha is forced to 255, so colours differing only in alpha share one entry.
            const QRgb colour = image.pixel(x, y) | 0xFF000000u;
            if (std::find(palette.begin(), palette.end(), colour) == palette.end()) palette.push_back(colour);
        }
    return palette;
}

QByteArray Bytes(std::initializer_list<int> values) {
    QByteArray bytes;
    for (const int value : values) bytes += char(value);
    return bytes;
}

QByteArray Rgb(QRgb colour) {
    return Bytes({qRed(colour), qGreen(colour), qBlue(colour)});
}

int IndexIn(const std::vector<QRgb>& palette, QRgb colour) {
    // Gives palette.size() when the colour is absent.
    return int(std::find(palette.begin(), palette.end(), colour | 0xFF000000u) - palette.begin());
}

// Packs samples of `bits` (1, 2, 4, 8 or 16) into bytes, the first one
// in the highest bits, 16-bit ones big-endian.
class SampleRow {
public:
    explicit SampleRow(int bits) : bits_(bits) {}
    // Samples fill each byte from the top: with 2 bits, samples 3, 1, 2, 0 make one byte 0xD8.
    void Add(int sample) {
        if (bits_ == 16) {
            bytes_ += char(sample >> 8);
            bytes_ += char(sample & 0xFF);
            return;
        }
        // A new zero byte opens when the previous one is full (or at the row's start).
        if (used_ == 0) bytes_ += char(0);
        used_ += bits_;
        bytes_[bytes_.size() - 1] = char(quint8(bytes_.back()) | quint8(sample << (8 - used_)));
        if (used_ == 8) used_ = 0;
    }
    // Resets the bit position, so each row starts on a fresh byte as PNG rows are byte-padded.
    QByteArray Take() {
        used_ = 0;
        return std::exchange(bytes_, QByteArray());
    }

private:
    int bits_;
    int used_ = 0;
    QByteArray bytes_;
};

}  // namespace

bool WritePngOfKind(const QImage& image, const QString& path, PngKind kind) {
    struct Layout {
        int colourType, bits;
    };
    static const std::map<PngKind, Layout> layouts = {
        {PngKind::Palette1, {3, 1}}, {PngKind::Palette2, {3, 2}},   {PngKind::Palette4, {3, 4}},
        {PngKind::Palette8, {3, 8}}, {PngKind::Grey1, {0, 1}},      {PngKind::Grey2, {0, 2}},
        {PngKind::Grey4, {0, 4}},    {PngKind::Grey8, {0, 8}},      {PngKind::Grey16, {0, 16}},
        {PngKind::Rgb16, {2, 16}},   {PngKind::GreyAlpha8, {4, 8}}, {PngKind::Rgba8, {6, 8}},
        {PngKind::Rgba16, {6, 16}}};
    const Layout layout = layouts.at(kind);
    // level maps 0–255 onto 0–most with rounding: with 2 bits, 200 becomes (600 + 127) / 255 = 2;
    // with 16 bits, 255 becomes 65535.
    const int most = (1 << layout.bits) - 1;
    const auto level = [most](int value8) { return (value8 * most + 127) / 255; };
    const std::vector<QRgb> palette = layout.colourType == 3 ? PaletteOf(image) : std::vector<QRgb>();
    // A palette larger than the bit depth can index fails: three colours cannot be written as
    // Palette1.
    if (int(palette.size()) > most + 1) return false;

    // ARGB32 makes qAlpha meaningful for the alpha kinds.
    const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
    QByteArray pixels;
    SampleRow row(layout.bits);
    for (int y = 0; y < argb.height(); ++y) {
        for (int x = 0; x < argb.width(); ++x) {
            const QRgb colour = argb.pixel(x, y);
            switch (layout.colourType) {
                case 3:
                    row.Add(IndexIn(palette, colour));
                    break;
                case 0:
                case 4:
                    row.Add(level(qGray(colour)));
                    if (layout.colourType == 4) row.Add(level(qAlpha(colour)));
                    break;
                default:
                    for (const int channel : {qRed(colour), qGreen(colour), qBlue(colour)}) row.Add(level(channel));
                    if (layout.colourType == 6) row.Add(level(qAlpha(colour)));
                    break;
            }
        }
        // Each PNG row begins with its filter-type byte.
        pixels += char(0);  // no filter
        pixels += row.Take();
    }

    QByteArray header = BigEndian(quint32(image.width())) + BigEndian(quint32(image.height()));
    header += char(layout.bits);
    header += char(layout.colourType);
    header += QByteArray(3, '\0');  // deflate, adaptive filtering, no interlace
    QByteArray png = QByteArray::fromHex("89504E470D0A1A0A") + PngChunk("IHDR", header);
    if (!palette.empty()) {
        QByteArray entries;
        for (const QRgb colour : palette) entries += Rgb(colour);
        png += PngChunk("PLTE", entries);
    }
    // qCompress gives a zlib stream behind four bytes of its own.
    png += PngChunk("IDAT", qCompress(pixels).mid(4)) + PngChunk("IEND", QByteArray());
    return WriteBytes(path, png);
}

bool WriteGif(const QImage& image, const QString& path) {
    const std::vector<QRgb> palette = PaletteOf(image);
    if (palette.size() > 256) return false;
    // Grows to the smallest code size whose table holds the palette: 5 colours give 3 bits and a
    // table of 8.
    int rootBits = 2;  // the least a GIF's code size may be
    while ((1u << rootBits) < palette.size()) ++rootBits;
    const auto word = [](int value) { return Bytes({value & 0xFF, value >> 8}); };

    QByteArray gif = QByteArray("GIF89a") + word(image.width()) + word(image.height());
    // The size field stores rootBits - 1.
    gif += char(0x80 | (rootBits - 1));  // a global colour table of 2^rootBits entries
    // Background colour index and pixel aspect ratio, both zero.
    gif += QByteArray(2, '\0');
    // Table entries past the palette are written black.
    for (int i = 0; i < (1 << rootBits); ++i) {
        gif += Rgb(i < int(palette.size()) ? palette[i] : 0);
    }
    // One image descriptor at 0, 0 covering the whole picture, with no local colour table and no
    // interlacing.
    gif += char(0x2C) + word(0) + word(0) + word(image.width()) + word(image.height()) + char(0);

    // Uncompressed LZW: every pixel its own code, and a clear code before
    // the decoder's table would grow its codes a bit wider.
    const int clear = 1 << rootBits;
    // One bit wider than the root, so the clear and end codes fit.
    const int codeBits = rootBits + 1;
    QByteArray codes;
    quint32 pending = 0;
    int pendingBits = 0;
    // Packs codes least significant bit first, as GIF's LZW stream needs.
    const auto put = [&](int code) {
        pending |= quint32(code) << pendingBits;
        pendingBits += codeBits;
        while (pendingBits >= 8) {
            codes += char(pending & 0xFF);
            pending >>= 8;
            pendingBits -= 8;
        }
    };
    int sinceClear = 0;
    put(clear);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            put(IndexIn(palette, image.pixel(x, y)));
            // The decoder adds a table entry for each code after the first; clearing after clear -
            // 2 pixels stops its next code reaching the next power of two. With rootBits 2, clear
            // is 4 and a clear follows every 2 pixels.
            if (++sinceClear == clear - 2) {
                put(clear);
                sinceClear = 0;
            }
        }
    put(clear + 1);  // end of information
    // Flushes the last partial byte.
    if (pendingBits > 0) codes += char(pending & 0xFF);

    // The minimum code size byte precedes the data sub-blocks.
    gif += char(rootBits);
    // Data goes in sub-blocks of at most 255 bytes, each behind its length; a zero-length block
    // ends them and 0x3B ends the file.
    for (qsizetype at = 0; at < codes.size(); at += 255) {
        const QByteArray block = codes.mid(at, 255);
        gif += char(block.size()) + block;
    }
    gif += char(0);
    gif += char(0x3B);
    return WriteBytes(path, gif);
}

bool WriteNotAnImage(const QString& path) {
    // Plain text, so the file has no image signature at all.
    return WriteBytes(path, "Faktura nr 12/2024\nDo zapłaty: 120,00 zł\n");
}

// Every channel, alpha included, must lie within `tolerance`.
bool ColoursNear(QRgb a, QRgb b, int tolerance) {
    return std::abs(qRed(a) - qRed(b)) <= tolerance && std::abs(qGreen(a) - qGreen(b)) <= tolerance &&
           std::abs(qBlue(a) - qBlue(b)) <= tolerance && std::abs(qAlpha(a) - qAlpha(b)) <= tolerance;
}

QRect ColourBounds(const QImage& image, QRgb colour, int tolerance) {
    // Union of every matching pixel's 1×1 rectangle; a null QRect when none matches.
    QRect bounds;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (ColoursNear(image.pixel(x, y), colour, tolerance)) bounds |= QRect(x, y, 1, 1);
    return bounds;
}
