#include "output/jpeg_decoder.h"

#include "output/jpeg_errors.h"

#include <QFile>

#include <algorithm>
#include <array>
#include <memory>
#include <utility>

#include <sys/mman.h>

namespace {

// Lines asked of libjpeg at once.
constexpr int kBandLines = 16;

struct FileCloser {
    void operator()(FILE* file) const { std::fclose(file); }
};
using FileHandle = std::unique_ptr<FILE, FileCloser>;

// libjpeg's decompressor, destroyed with its owner.
struct Decompressor {
    JpegErrors Errors;
    jpeg_decompress_struct Info{};
    Decompressor() { Info.err = &Errors.Manager; }
    Decompressor(const Decompressor&) = delete;
    Decompressor& operator=(const Decompressor&) = delete;
    // Destroying a decompressor that was never made, or made in part, is
    // safe: libjpeg frees only what it allocated.
    ~Decompressor() { jpeg_destroy_decompress(&Info); }
};

int SidesOver(JDIMENSION side, int denominator) {
    return int((side + JDIMENSION(denominator) - 1) / JDIMENSION(denominator));
}

// The smallest DCT scale that keeps the picture of `info` at least `atLeast`.
int ScaleDenominator(const jpeg_decompress_struct& info, QSize atLeast) {
    if (!atLeast.isValid()) return 1;
    for (const int denominator : {8, 4, 2})
        if (SidesOver(info.image_width, denominator) >= atLeast.width() &&
            SidesOver(info.image_height, denominator) >= atLeast.height())
            return denominator;
    return 1;
}

// Reads the header of the file and starts the decompression, to gray, to
// 32-bit RGB as QImage keeps it, or to CMYK turned to RGB line by line.
// libjpeg jumps back here on an error, so nothing in this frame has a
// destructor.
bool Start(Decompressor* decompressor, FILE* file, QSize atLeast) {
    jpeg_decompress_struct* info = &decompressor->Info;
    if (setjmp(decompressor->Errors.Back)) return false;
    jpeg_create_decompress(info);
    jpeg_stdio_src(info, file);
    jpeg_read_header(info, TRUE);
    switch (info->jpeg_color_space) {
        case JCS_GRAYSCALE:
            info->out_color_space = JCS_GRAYSCALE;
            break;
        case JCS_CMYK:
        case JCS_YCCK:
            info->out_color_space = JCS_CMYK;
            break;
        default:
            // The fourth byte, 0xFF, is the opaque alpha of Format_RGB32.
            info->out_color_space = QSysInfo::ByteOrder == QSysInfo::LittleEndian ? JCS_EXT_BGRA : JCS_EXT_ARGB;
            break;
    }
    info->scale_num = 1;
    info->scale_denom = JDIMENSION(ScaleDenominator(*info, atLeast));
    jpeg_start_decompress(info);
    return true;
}

// CMYK with inverted inks, as Adobe's programs write it, to 32-bit RGB.
void CmykToRgb(const JSAMPLE* cmyk, int width, QRgb* rgb) {
    for (int x = 0; x < width; ++x, cmyk += 4) {
        const int black = cmyk[3];
        rgb[x] = qRgb(black * cmyk[0] / 255, black * cmyk[1] / 255, black * cmyk[2] / 255);
    }
}

// Decodes every line into `image`. libjpeg jumps back here on an error, so
// nothing in this frame has a destructor.
bool ReadLines(Decompressor* decompressor, QImage* image) {
    jpeg_decompress_struct* info = &decompressor->Info;
    if (setjmp(decompressor->Errors.Back)) return false;
    const bool cmyk = info->out_color_space == JCS_CMYK;
    // CMYK lines pass through libjpeg's own buffer, freed with the decompressor.
    JSAMPARRAY inks = cmyk ? (*info->mem->alloc_sarray)(reinterpret_cast<j_common_ptr>(info), JPOOL_IMAGE,
                                                        info->output_width * 4, kBandLines)
                           : nullptr;
    std::array<JSAMPROW, kBandLines> lines{};
    while (info->output_scanline < info->output_height) {
        const int y = int(info->output_scanline);
        const int count = std::min(kBandLines, int(info->output_height) - y);
        for (int i = 0; i < count; ++i) lines[i] = cmyk ? inks[i] : image->scanLine(y + i);
        const int read = int(jpeg_read_scanlines(info, lines.data(), JDIMENSION(count)));
        if (cmyk)
            for (int i = 0; i < read; ++i)
                CmykToRgb(inks[i], int(info->output_width), reinterpret_cast<QRgb*>(image->scanLine(y + i)));
    }
    jpeg_finish_decompress(info);
    return true;
}

// Dots per meter, as Qt's reader takes them from the header.
void SetDensity(const jpeg_decompress_struct& info, QImage& image) {
    if (info.density_unit == 1) {  // dots per inch
        image.setDotsPerMeterX(int(100. * info.X_density / 2.54));
        image.setDotsPerMeterY(int(100. * info.Y_density / 2.54));
    } else if (info.density_unit == 2) {  // dots per centimetre
        image.setDotsPerMeterX(int(100. * info.X_density));
        image.setDotsPerMeterY(int(100. * info.Y_density));
    }
}

// Pictures from this size on are held in memory mapped for them alone, in
// the system's large pages where it has them: a photo of tens of megapixels
// is written into fresh memory, and touching it 4 KB page by page costs as
// much as decoding it.
constexpr qsizetype kLargePicture = qsizetype(16) << 20;

void Unmap(void* info) {
    const auto* mapping = static_cast<const std::pair<void*, size_t>*>(info);
    ::munmap(mapping->first, mapping->second);
    delete mapping;
}

// An image for a decoded picture; null when there is no memory for it.
QImage PictureImage(int width, int height, QImage::Format format) {
    const qsizetype lineBytes =
        format == QImage::Format_Grayscale8 ? (qsizetype(width) + 3) / 4 * 4 : qsizetype(width) * 4;
    const size_t bytes = size_t(lineBytes) * size_t(height);
    if (qsizetype(bytes) < kLargePicture) return QImage(width, height, format);
    void* memory = ::mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (memory == MAP_FAILED) return {};
    ::madvise(memory, bytes, MADV_HUGEPAGE);
    return QImage(static_cast<uchar*>(memory), width, height, lineBytes, format, &Unmap,
                  new std::pair<void*, size_t>(memory, bytes));
}

}  // namespace

DecodedJpeg DecodeJpegFile(const QString& path, QSize atLeast) {
    const FileHandle file(std::fopen(QFile::encodeName(path).constData(), "rbe"));
    if (!file) return {};
    Decompressor decompressor;
    if (!Start(&decompressor, file.get(), atLeast)) return {};
    const jpeg_decompress_struct& info = decompressor.Info;
    QImage image =
        PictureImage(int(info.output_width), int(info.output_height),
                     info.out_color_space == JCS_GRAYSCALE ? QImage::Format_Grayscale8 : QImage::Format_RGB32);
    if (image.isNull()) return {DecodedJpeg::Outcome::OutOfMemory, {}};
    if (!ReadLines(&decompressor, &image)) return {};
    SetDensity(info, image);
    return {decompressor.Errors.Damaged ? DecodedJpeg::Outcome::Damaged : DecodedJpeg::Outcome::Whole,
            std::move(image)};
}
