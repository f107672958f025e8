/*
 * Turns the frames a SANE scan delivered into one QImage. Every frame is first checked for a
 * usable size and format. A single gray or RGB frame is copied line by line, while three
 * single-colour frames are merged channel by channel. The rvalue overload hands an 8-bit or 1-bit
 * frame's own buffer to the image and falls back to copying otherwise; every failure returns a
 * null image with `error` set.
 */
#include "output/scan_image_assembly.h"

#include "output/huge_page_advice.h"
#include "output/sane_status_text.h"

#include <QRgba64>

#include <algorithm>
#include <cstring>
#include <type_traits>
#include <utility>

// Reads the format's raw integer through memcpy, so values that SANE_Frame does not name compare
// as plain numbers.
int FrameFormat(const SANE_Parameters& p) {
    std::underlying_type_t<SANE_Frame> format;
    std::memcpy(&format, &p.format, sizeof format);
    return static_cast<int>(format);
}

namespace {

QString EmptyImageText() {
    return QStringLiteral("Urządzenie przesłało pusty obraz.");
}

QString UnsupportedText(const SANE_Parameters& p) {
    return QStringLiteral("Urządzenie przesłało obraz w formacie, którego program nie obsługuje (format %1, %2 bitów).")
        .arg(FrameFormat(p))
        .arg(p.depth);
}

// Bytes one line of `p` needs at least, by its format and depth; 0 when the
// combination is not one this program takes.
qsizetype NeededBytesPerLine(const SANE_Parameters& p) {
    // For 100 pixels, 1-bit gray needs 13 bytes, 8-bit RGB 300 and 16-bit RGB 600; 1-bit colour
    // frames give 0 and are refused.
    const qsizetype width = p.pixels_per_line;
    const int channels = FrameFormat(p) == SANE_FRAME_RGB ? 3 : 1;
    switch (p.depth) {
        case 1:
            return FrameFormat(p) == SANE_FRAME_GRAY ? (width + 7) / 8 : 0;
        case 8:
            return width * channels;
        case 16:
            return width * channels * 2;
        default:
            return 0;
    }
}

// The complete lines of a frame: as announced, or fewer when it ended early.
int CompleteLines(const ScanFrame& frame) {
    // Integer division drops a partial last line: 10000 bytes at 3000 per line give 3 lines. An
    // announced count below 1 (unknown length) takes every line read.
    const qsizetype read = frame.Data.size() / frame.Parameters.bytes_per_line;
    const qsizetype announced = frame.Parameters.lines;
    return static_cast<int>(announced > 0 ? std::min(announced, read) : read);
}

// Checks a frame's size and format; false with `error` set.
bool CheckFrame(const ScanFrame& frame, QString& error) {
    const SANE_Parameters& p = frame.Parameters;
    // Negative line counts pass, since they mark a frame of unknown length, while zero is an empty
    // image; a positive bytes_per_line keeps the division in CompleteLines valid.
    if (p.pixels_per_line <= 0 || p.bytes_per_line <= 0 || p.lines == 0) {
        error = EmptyImageText();
        return false;
    }
    const bool known = FrameFormat(p) == SANE_FRAME_GRAY || FrameFormat(p) == SANE_FRAME_RGB ||
                       FrameFormat(p) == SANE_FRAME_RED || FrameFormat(p) == SANE_FRAME_GREEN ||
                       FrameFormat(p) == SANE_FRAME_BLUE;
    const qsizetype needed = known ? NeededBytesPerLine(p) : 0;
    if (needed == 0) {
        error = UnsupportedText(p);
        return false;
    }
    // Padding beyond the needed bytes is allowed and skipped later; fewer bytes than needed cannot
    // hold the line.
    if (needed > p.bytes_per_line) {
        error = MismatchedFramesText();
        return false;
    }
    if (CompleteLines(frame) <= 0) {
        error = EmptyImageText();
        return false;
    }
    return true;
}

QImage NewImage(int width, int height, QImage::Format format, QString& error) {
    QImage image(width, height, format);
    // A null image means the pixels could not be allocated, which is reported with SANE's
    // out-of-memory text.
    if (image.isNull())
        error = SaneStatusText(SANE_STATUS_NO_MEM);
    else
        AdviseHugePages(image.bits(), image.sizeInBytes());
    return image;
}

const uchar* LineOf(const ScanFrame& frame, int y) {
    // The offset is computed in qsizetype, since y * bytes_per_line for a large scan can exceed
    // int.
    return reinterpret_cast<const uchar*>(frame.Data.constData()) + qsizetype(y) * frame.Parameters.bytes_per_line;
}

// A gray or RGB frame, copied line by line.
QImage SingleFrameImage(const ScanFrame& frame, QString& error) {
    const SANE_Parameters& p = frame.Parameters;
    const int width = p.pixels_per_line;
    const int height = CompleteLines(frame);
    const bool rgb = FrameFormat(p) == SANE_FRAME_RGB;

    if (rgb && p.depth == 16) {
        QImage image = NewImage(width, height, QImage::Format_RGBX64, error);
        for (int y = 0; !image.isNull() && y < height; ++y) {
            const uchar* source = LineOf(frame, y);
            auto* target = reinterpret_cast<QRgba64*>(image.scanLine(y));
            for (int x = 0; x < width; ++x) {
                quint16 sample[3];
                // Samples are copied with memcpy because a pixel at a 6-byte offset need not be
                // 2-byte aligned; the values are taken in host byte order.
                std::memcpy(sample, source + x * 6, sizeof sample);
                target[x] = QRgba64::fromRgba64(sample[0], sample[1], sample[2], 0xFFFF);
            }
        }
        return image;
    }

    QImage::Format format = QImage::Format_Grayscale8;
    if (rgb)
        format = QImage::Format_RGB888;
    else if (p.depth == 1)
        format = QImage::Format_Mono;
    else if (p.depth == 16)
        format = QImage::Format_Grayscale16;
    QImage image = NewImage(width, height, format, error);
    if (image.isNull()) return image;
    // Index 0 is white and index 1 black, so a set bit is black; this table is what WritePnmFile
    // recognises as line art.
    if (format == QImage::Format_Mono) image.setColorTable({qRgb(255, 255, 255), qRgb(0, 0, 0)});
    const qsizetype bytes = NeededBytesPerLine(p);
    // Only the needed bytes are copied, which drops the frame's padding; the image's own stride
    // may differ.
    for (int y = 0; y < height; ++y) std::memcpy(image.scanLine(y), LineOf(frame, y), bytes);
    return image;
}

// Three single-colour frames, each one channel of the picture.
QImage ThreeFrameImage(const std::vector<ScanFrame>& frames, QString& error) {
    const ScanFrame* channel[3] = {nullptr, nullptr, nullptr};
    for (const ScanFrame& frame : frames) {
        // RED, GREEN and BLUE map to 0, 1 and 2; any other format, or a colour that repeats, is a
        // mismatch.
        const int index = FrameFormat(frame.Parameters) - SANE_FRAME_RED;
        if (index < 0 || index > 2 || channel[index]) {
            error = MismatchedFramesText();
            return {};
        }
        channel[index] = &frame;
    }
    const SANE_Parameters& first = frames.front().Parameters;
    int height = CompleteLines(frames.front());
    for (const ScanFrame* frame : channel) {
        // All three channels must share width and depth; the height is the smallest number of
        // complete lines among them.
        if (!frame || frame->Parameters.pixels_per_line != first.pixels_per_line ||
            frame->Parameters.depth != first.depth) {
            error = MismatchedFramesText();
            return {};
        }
        height = std::min(height, CompleteLines(*frame));
    }
    const int width = first.pixels_per_line;

    if (first.depth == 16) {
        QImage image = NewImage(width, height, QImage::Format_RGBX64, error);
        for (int y = 0; !image.isNull() && y < height; ++y) {
            const uchar* source[3] = {LineOf(*channel[0], y), LineOf(*channel[1], y), LineOf(*channel[2], y)};
            auto* target = reinterpret_cast<QRgba64*>(image.scanLine(y));
            for (int x = 0; x < width; ++x) {
                quint16 sample[3];
                for (int c = 0; c < 3; ++c) std::memcpy(&sample[c], source[c] + x * 2, 2);
                target[x] = QRgba64::fromRgba64(sample[0], sample[1], sample[2], 0xFFFF);
            }
        }
        return image;
    }
    QImage image = NewImage(width, height, QImage::Format_RGB888, error);
    for (int y = 0; !image.isNull() && y < height; ++y) {
        uchar* target = image.scanLine(y);
        for (int c = 0; c < 3; ++c) {
            const uchar* source = LineOf(*channel[c], y);
            // Each channel fills every third byte, and its index c gives the red, green or blue
            // position.
            for (int x = 0; x < width; ++x) target[x * 3 + c] = source[x];
        }
    }
    return image;
}

}  // namespace

QString MismatchedFramesText() {
    return QStringLiteral("Urządzenie przesłało niespójne parametry obrazu.");
}

QImage AssembleScanImage(const std::vector<ScanFrame>& frames, QString& error) {
    if (frames.empty()) {
        error = SaneStatusText(SANE_STATUS_EOF);
        return {};
    }
    // All frames are checked before any is assembled, so one bad frame fails the whole scan.
    for (const ScanFrame& frame : frames)
        if (!CheckFrame(frame, error)) return {};
    const int format = FrameFormat(frames.front().Parameters);
    if (format == SANE_FRAME_GRAY || format == SANE_FRAME_RGB) {
        if (frames.size() != 1) {
            error = MismatchedFramesText();
            return {};
        }
        return SingleFrameImage(frames.front(), error);
    }
    // Separate colour frames must come as exactly three, one per channel.
    if (frames.size() != 3) {
        error = MismatchedFramesText();
        return {};
    }
    return ThreeFrameImage(frames, error);
}

QImage AssembleScanImage(std::vector<ScanFrame>&& frames, QString& error) {
    // Anything but one valid frame goes to the copying overload, which repeats the check and sets
    // the error.
    if (frames.size() != 1 || !CheckFrame(frames.front(), error))
        return AssembleScanImage(std::as_const(frames), error);
    ScanFrame& frame = frames.front();
    const SANE_Parameters& p = frame.Parameters;
    QImage::Format format = QImage::Format_Invalid;
    if (FrameFormat(p) == SANE_FRAME_RGB && p.depth == 8)
        format = QImage::Format_RGB888;
    else if (FrameFormat(p) == SANE_FRAME_GRAY && p.depth == 8)
        format = QImage::Format_Grayscale8;
    else if (FrameFormat(p) == SANE_FRAME_GRAY && p.depth == 1)
        format = QImage::Format_Mono;
    // 16-bit frames need conversion, so they are copied instead.
    if (format == QImage::Format_Invalid) return AssembleScanImage(std::as_const(frames), error);

    // The image keeps the frame's bytes and lets them go with its last copy.
    const int lines = CompleteLines(frame);
    // The frame's data is moved out, which leaves the caller's frame empty; the heap QByteArray is
    // deleted by the cleanup function once the last QImage sharing it is gone.
    auto* bytes = new QByteArray(std::move(frame.Data));
    QImage image(
        reinterpret_cast<uchar*>(bytes->data()), p.pixels_per_line, lines, p.bytes_per_line, format,
        [](void* kept) { delete static_cast<QByteArray*>(kept); }, bytes);
    if (format == QImage::Format_Mono) image.setColorTable({qRgb(255, 255, 255), qRgb(0, 0, 0)});
    return image;
}
