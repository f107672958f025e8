#include "output/jpeg_encoder.h"

#include "output/jpeg_errors.h"
#include "output/whole_file_writer.h"

#include <QIODevice>
#include <QImageWriter>

#include <algorithm>
#include <array>
#include <cstring>
#include <vector>

int GetEncoderClsid(const QString& mimeType, QByteArray& encoder) {
    const QList<QByteArray> types = QImageWriter::supportedMimeTypes();
    for (qsizetype i = 0; i < types.size(); ++i) {
        if (QString::fromLatin1(types[i]) != mimeType) continue;
        const QList<QByteArray> formats = QImageWriter::imageFormatsForMimeType(types[i]);
        if (formats.isEmpty()) continue;
        encoder = formats.first();
        return static_cast<int>(i);
    }
    return -1;
}

namespace {

constexpr int kDefaultQuality = 75;
// Lines handed to the encoder at once: one band of its blocks.
constexpr int kBandLines = 16;
constexpr qsizetype kOutputChunk = 1 << 16;

// Where a pixel of the turned picture comes from: source x = A * x + B * y
// + (W - 1 when A or B is -1), source y = C * x + D * y + (H - 1 when C or D
// is -1), for the source's width W and height H. Either A and D or B and C
// are 0.
struct TurnMatrix {
    int A = 1, B = 0, C = 0, D = 1;

    bool Swaps() const { return A == 0; }
    TurnMatrix Times(const TurnMatrix& o) const {
        return {A * o.A + B * o.C, A * o.B + B * o.D, C * o.A + D * o.C, C * o.B + D * o.D};
    }
    bool operator==(const TurnMatrix&) const = default;
};

TurnMatrix MatrixOf(ImageTurn turn) {
    TurnMatrix m;
    if (turn.testFlag(QImageIOHandler::TransformationMirror)) m = m.Times({-1, 0, 0, 1});
    if (turn.testFlag(QImageIOHandler::TransformationFlip)) m = m.Times({1, 0, 0, -1});
    if (turn.testFlag(QImageIOHandler::TransformationRotate90)) m = m.Times({0, 1, -1, 0});
    return m;
}

constexpr std::array<QImageIOHandler::Transformation, 8> kAllTurns = {QImageIOHandler::TransformationNone,
                                                                      QImageIOHandler::TransformationMirror,
                                                                      QImageIOHandler::TransformationFlip,
                                                                      QImageIOHandler::TransformationRotate180,
                                                                      QImageIOHandler::TransformationRotate90,
                                                                      QImageIOHandler::TransformationMirrorAndRotate90,
                                                                      QImageIOHandler::TransformationFlipAndRotate90,
                                                                      QImageIOHandler::TransformationRotate270};

bool IsGrayImage(const QImage& image) {
    switch (image.format()) {
        case QImage::Format_Grayscale8:
        case QImage::Format_Grayscale16:
            return true;
        case QImage::Format_Mono:
        case QImage::Format_MonoLSB:
        case QImage::Format_Indexed8: {
            const QList<QRgb> colours = image.colorTable();
            return !colours.isEmpty() && std::all_of(colours.begin(), colours.end(), qIsGray);
        }
        default:
            return false;
    }
}

// The lines of an image turned and framed, made a band at a time. Pixels are
// gray bytes, or 32-bit RGB as QImage keeps them.
class TurnedLines : public JpegLineSource {
public:
    TurnedLines(const QImage& image, ImageTurn turn, int margin) : Source(image), M(MatrixOf(turn)), Margin(margin) {
        Gray = IsGrayImage(image);
        Work = Gray ? QImage::Format_Grayscale8 : QImage::Format_RGB32;
        Direct = image.format() == Work;
        const QSize inner = TurnedSize(image.size(), turn);
        InnerWidth = inner.width();
        InnerHeight = inner.height();
        Width = InnerWidth + 2 * margin;
        Height = InnerHeight + 2 * margin;
        PixelBytes = Gray ? 1 : 4;
    }

    QSize Size() const override { return QSize(Width, Height); }
    Pixels Layout() const override { return Gray ? Pixels::Gray8 : Pixels::Rgb32; }
    QSize DotsPerMeter() const override {
        const QSize dots(Source.dotsPerMeterX(), Source.dotsPerMeterY());
        return M.Swaps() ? dots.transposed() : dots;
    }

    bool Fill(int y, int count, uchar* const* lines) override {
        Rows = lines;
        // White first: the frame, and what no source pixel covers.
        for (int i = 0; i < count; ++i) std::memset(lines[i], 0xFF, size_t(Width) * PixelBytes);
        const int first = std::max(y, Margin) - Margin;
        const int last = std::min(y + count, Margin + InnerHeight) - Margin;  // inner lines [first, last)
        if (first < last) {
            if (M.Swaps())
                FillFromColumns(first, last, y);
            else
                FillFromRows(first, last, y);
        }
        return true;
    }

private:
    // The source's pixels in `rect`, in the work format, and where `rect`
    // starts in what is returned.
    QImage Block(const QRect& rect, QPoint& origin) const {
        if (Direct) {
            origin = QPoint(0, 0);
            return Source;  // shared, not copied
        }
        origin = rect.topLeft();
        if (Gray) return Source.copy(rect).convertToFormat(QImage::Format_Grayscale8);
        if (!Source.hasAlphaChannel()) return Source.copy(rect).convertToFormat(QImage::Format_RGB32);
        // Transparent pixels lie on white: premultiplied, white shows
        // through by what the pixel lacks of opacity.
        QImage block = Source.copy(rect).convertToFormat(QImage::Format_ARGB32_Premultiplied);
        for (int y = 0; y < block.height(); ++y) {
            auto* line = reinterpret_cast<QRgb*>(block.scanLine(y));
            for (int x = 0; x < block.width(); ++x) {
                const int lack = 255 - qAlpha(line[x]);
                line[x] = qRgb(qRed(line[x]) + lack, qGreen(line[x]) + lack, qBlue(line[x]) + lack);
            }
        }
        return block;
    }

    int OffsetX() const { return M.A < 0 || M.B < 0 ? Source.width() - 1 : 0; }
    int OffsetY() const { return M.C < 0 || M.D < 0 ? Source.height() - 1 : 0; }

    uchar* InnerLine(int innerY, int bandTop) const {
        return Rows[innerY + Margin - bandTop] + size_t(Margin) * PixelBytes;
    }

    // Each line comes from a source line, forwards or backwards.
    void FillFromRows(int first, int last, int bandTop) {
        const int top = M.D * first + OffsetY();
        const int bottom = M.D * (last - 1) + OffsetY();
        QPoint origin;
        const QImage block = Block(QRect(0, std::min(top, bottom), Source.width(), std::abs(bottom - top) + 1), origin);
        for (int y = first; y < last; ++y) {
            const uchar* source = block.constScanLine(M.D * y + OffsetY() - origin.y());
            uchar* target = InnerLine(y, bandTop);
            if (M.A > 0) {
                std::memcpy(target, source, size_t(InnerWidth) * PixelBytes);
            } else if (Gray) {
                for (int x = 0; x < InnerWidth; ++x) target[x] = source[InnerWidth - 1 - x];
            } else {
                const auto* from = reinterpret_cast<const quint32*>(source);
                auto* to = reinterpret_cast<quint32*>(target);
                for (int x = 0; x < InnerWidth; ++x) to[x] = from[InnerWidth - 1 - x];
            }
        }
    }

    // Each line comes from a source column, downwards or upwards; the source
    // is walked line by line across the band's columns.
    void FillFromColumns(int first, int last, int bandTop) {
        const int left = M.B * first + OffsetX();
        const int right = M.B * (last - 1) + OffsetX();
        QPoint origin;
        const QImage block =
            Block(QRect(std::min(left, right), 0, std::abs(right - left) + 1, Source.height()), origin);
        const int lines = last - first;
        std::array<uchar*, kBandLines> targets{};
        std::array<int, kBandLines> columns{};
        for (int i = 0; i < lines; ++i) {
            targets[i] = InnerLine(first + i, bandTop);
            columns[i] = M.B * (first + i) + OffsetX() - origin.x();
        }
        for (int sy = 0; sy < Source.height(); ++sy) {
            const int x = M.C > 0 ? sy : Source.height() - 1 - sy;  // where the source line lands
            const uchar* source = block.constScanLine(sy - origin.y());
            if (Gray) {
                for (int i = 0; i < lines; ++i) targets[i][x] = source[columns[i]];
            } else {
                const auto* from = reinterpret_cast<const quint32*>(source);
                for (int i = 0; i < lines; ++i) reinterpret_cast<quint32*>(targets[i])[x] = from[columns[i]];
            }
        }
    }

    const QImage& Source;
    TurnMatrix M;
    int Margin = 0;
    QImage::Format Work = QImage::Format_RGB32;
    bool Direct = false;
    int Width = 0;
    int Height = 0;
    bool Gray = false;
    int InnerWidth = 0;
    int InnerHeight = 0;
    int PixelBytes = 4;
    uchar* const* Rows = nullptr;  // the band being made
};

// The band of lines the encoder takes at once.
struct Band {
    explicit Band(const JpegLineSource& source) {
        const int bytes = source.Layout() == JpegLineSource::Pixels::Gray8   ? 1
                          : source.Layout() == JpegLineSource::Pixels::Rgb24 ? 3
                                                                             : 4;
        const size_t lineBytes = size_t(std::max(source.Size().width(), 0)) * bytes;
        Bytes.resize(lineBytes * kBandLines);
        for (int i = 0; i < kBandLines; ++i) Lines[i] = Bytes.data() + lineBytes * i;
    }
    std::vector<uchar> Bytes;
    std::array<JSAMPROW, kBandLines> Lines{};
};

// The encoder's output, passed on to a device a chunk at a time.
struct DeviceOutput {
    jpeg_destination_mgr Manager{};
    QIODevice* Device = nullptr;
    std::vector<JOCTET> Chunk = std::vector<JOCTET>(kOutputChunk);
    bool Failed = false;

    void Put(size_t size) {
        if (!Failed && size > 0 &&
            Device->write(reinterpret_cast<const char*>(Chunk.data()), qint64(size)) != qint64(size))
            Failed = true;
        Manager.next_output_byte = Chunk.data();
        Manager.free_in_buffer = Chunk.size();
    }
    static DeviceOutput* Of(j_compress_ptr info) { return reinterpret_cast<DeviceOutput*>(info->dest); }
    static void Start(j_compress_ptr info) { Of(info)->Put(0); }
    // A write that failed ends the compression at once (the error handler
    // jumps back), rather than encoding the rest of the picture for nothing.
    static boolean Flush(j_compress_ptr info) {
        Of(info)->Put(Of(info)->Chunk.size());
        if (Of(info)->Failed) ERREXIT(info, JERR_FILE_WRITE);
        return TRUE;
    }
    static void End(j_compress_ptr info) {
        DeviceOutput* self = Of(info);
        self->Put(self->Chunk.size() - self->Manager.free_in_buffer);
        if (self->Failed) ERREXIT(info, JERR_FILE_WRITE);
    }
};

// The compression itself. libjpeg jumps back here on an error, so nothing in
// this frame has a destructor.
bool Compress(jpeg_compress_struct* info, JpegErrors* errors, JpegLineSource* source, Band* band) {
    if (setjmp(errors->Back)) return false;
    jpeg_start_compress(info, TRUE);
    while (info->next_scanline < info->image_height) {
        const int y = static_cast<int>(info->next_scanline);
        const int count = std::min<int>(kBandLines, static_cast<int>(info->image_height) - y);
        if (!source->Fill(y, count, band->Lines.data())) return false;
        jpeg_write_scanlines(info, band->Lines.data(), JDIMENSION(count));
    }
    jpeg_finish_compress(info);
    return true;
}

// Dots per inch for the JFIF header, as the JPEG writer of Qt puts them.
UINT16 Density(int dotsPerMeter) {
    return UINT16(std::clamp(qRound(dotsPerMeter * 0.0254), 1, 65535));
}

// Makes the encoder; libjpeg jumps back here on an error.
bool Create(jpeg_compress_struct* info, JpegErrors* errors) {
    if (setjmp(errors->Back)) {
        jpeg_destroy_compress(info);
        return false;
    }
    jpeg_create_compress(info);
    return true;
}

// Sets the encoder up for the picture of `source`. libjpeg jumps back here on
// an error, so nothing in this frame has a destructor.
bool Configure(jpeg_compress_struct* info, JpegErrors* errors, JpegLineSource* source, int quality) {
    if (setjmp(errors->Back)) return false;
    info->image_width = JDIMENSION(source->Size().width());
    info->image_height = JDIMENSION(source->Size().height());
    switch (source->Layout()) {
        case JpegLineSource::Pixels::Gray8:
            info->input_components = 1;
            info->in_color_space = JCS_GRAYSCALE;
            break;
        case JpegLineSource::Pixels::Rgb24:
            info->input_components = 3;
            info->in_color_space = JCS_RGB;
            break;
        case JpegLineSource::Pixels::Rgb32:
            info->input_components = 4;
            info->in_color_space = QSysInfo::ByteOrder == QSysInfo::LittleEndian ? JCS_EXT_BGRX : JCS_EXT_XRGB;
            break;
    }
    jpeg_set_defaults(info);
    jpeg_set_quality(info, quality < 0 ? kDefaultQuality : std::min(quality, 100), TRUE);
    info->density_unit = 1;
    info->X_density = Density(source->DotsPerMeter().width());
    info->Y_density = Density(source->DotsPerMeter().height());
    return true;
}

bool WriteJpeg(JpegLineSource& source, QIODevice& device, int quality) {
    if (source.Size().isEmpty()) return false;
    Band band(source);
    JpegErrors errors;
    DeviceOutput output;
    output.Device = &device;
    output.Manager.init_destination = &DeviceOutput::Start;
    output.Manager.empty_output_buffer = &DeviceOutput::Flush;
    output.Manager.term_destination = &DeviceOutput::End;

    jpeg_compress_struct info{};
    info.err = &errors.Manager;
    if (!Create(&info, &errors)) return false;
    info.dest = &output.Manager;
    const bool done = Configure(&info, &errors, &source, quality) && Compress(&info, &errors, &source, &band);
    jpeg_destroy_compress(&info);
    return done && !output.Failed;
}

}  // namespace

ImageTurn CombineTurns(ImageTurn first, ImageTurn second) {
    const TurnMatrix both = MatrixOf(first).Times(MatrixOf(second));
    for (QImageIOHandler::Transformation turn : kAllTurns)
        if (MatrixOf(turn) == both) return turn;
    return {};
}

QSize TurnedSize(QSize size, ImageTurn turn) {
    return MatrixOf(turn).Swaps() ? size.transposed() : size;
}

bool WriteJpegFile(JpegLineSource& source, const QString& path, int quality, FailureCause* why) {
    if (std::max(source.Size().width(), source.Size().height()) > JPEG_MAX_DIMENSION) {
        // Longer than a JPEG file's side may be: nothing is written.
        if (why) *why = {FailureReason::ImageTooLarge, {}};
        return false;
    }
    // Every JPEG the program makes is a working file, taken at once.
    return WriteWholeFile(
        path, [&](QIODevice& file) { return WriteJpeg(source, file, quality); }, FileDurability::Unsynced, why);
}

bool WriteJpegFile(const QImage& image, const QString& path, int quality, ImageTurn turn, int margin,
                   FailureCause* why) {
    if (image.isNull() || margin < 0) return false;
    TurnedLines lines(image, turn, margin);
    return WriteJpegFile(lines, path, quality, why);
}
