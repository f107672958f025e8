#pragma once

#include <QImage>
#include <QRect>
#include <QRgb>
#include <QString>

// Image fixtures for the imaging tests.

// The colours of a quadrant image, by quadrant.
inline constexpr QRgb kTopLeftColour = 0xFFFF0000;      // red
inline constexpr QRgb kTopRightColour = 0xFF00FF00;     // green
inline constexpr QRgb kBottomLeftColour = 0xFF0000FF;   // blue
inline constexpr QRgb kBottomRightColour = 0xFFFFFF00;  // yellow

// An opaque image of `width` x `height` split into four coloured quadrants.
QImage QuadrantImage(int width, int height);

// Writes `image` as a JPEG file whose EXIF data carries the camera
// orientation `orientation` (1-8); the pixels are stored as given.
bool WriteJpegWithOrientation(const QImage& image, const QString& path, int orientation);

// The kinds of JPEG files cameras, phones and scanning programs write.
enum class JpegKind {
    Baseline,     // colour, one scan
    Progressive,  // colour, in several scans
    Gray,         // one channel
    Cmyk,         // four inks, stored inverted as Adobe's programs write them
    Ycck          // the same inks with their colours as luma and chroma
};
const char* JpegKindName(JpegKind kind);

// Writes `image` as a JPEG file of `kind` through libjpeg (quality 95), with
// the camera orientation `orientation` (1-8) in its EXIF data when given.
bool WriteJpegOfKind(const QImage& image, const QString& path, JpegKind kind, int orientation = 0);

// A JPEG file broken off in the middle of its picture data, as a photo copied
// or downloaded half-way is left: its header whole, its pixels cut.
bool WriteCutOffJpeg(const QString& path);

// A JPEG file with bytes in the middle of its picture data overwritten by a
// marker, as a damaged disk block leaves it.
bool WriteCorruptJpeg(const QString& path);

// A sound JPEG file followed by other data after its end-of-image marker,
// as phones write motion photos (a video appended) and second images.
bool WriteJpegWithTrailer(const QString& path);

// A sound JPEG file with a few bytes that belong to nothing between the end
// of its picture data and its end-of-image marker.
bool WriteJpegWithStrayBytes(const QString& path);

// True when every channel of the two colours differs by at most `tolerance`.
bool ColoursNear(QRgb a, QRgb b, int tolerance);

// The smallest rectangle holding every pixel of `image` near `colour` (see
// ColoursNear); empty when none is.
QRect ColourBounds(const QImage& image, QRgb colour, int tolerance);

// The size of a photo of a 48-megapixel phone camera.
inline constexpr int kPhoto48Width = 8064;
inline constexpr int kPhoto48Height = 6048;

// Writes a quadrant image of `width` x `height` as a JPEG file (quality 90).
bool WriteQuadrantJpeg(const QString& path, int width, int height);

// Writes a PNG file whose header declares `width` x `height` pixels and that
// holds no pixels: an image too large to decode, cheap to make.
bool WritePngHeaderOnly(const QString& path, int width, int height);

// Writes a small PNG with one byte of its pixel data changed: its header reads,
// its pixels do not decode.
bool WriteDamagedPng(const QString& path);

// Writes a text file, which no image format recognises.
bool WriteNotAnImage(const QString& path);

// The layouts of PNG files that scanners, scanning programs, cameras and
// drawing programs write: colour type and bits a sample.
enum class PngKind {
    Palette1,  // two colours, as scan programs save two-colour pages
    Palette2,
    Palette4,
    Palette8,
    Grey1,
    Grey2,
    Grey4,
    Grey8,
    Grey16,
    Rgb16,
    GreyAlpha8,
    Rgba8,
    Rgba16
};

// Writes `image` as a PNG file laid out as `kind`, whatever Qt's own writer
// would choose: a palette of the image's colours in the order they first
// appear (there must be few enough for the kind), grey levels from
// qGray() brought to the kind's depth, 16-bit samples as the 8-bit ones
// times 257. False when the image has too many colours for the palette or
// the file cannot be written.
bool WritePngOfKind(const QImage& image, const QString& path, PngKind kind);

// Writes `image` as a GIF file (GIF89a, one frame) with a palette of its
// colours, at most 256; Qt reads GIF but does not write it.
bool WriteGif(const QImage& image, const QString& path);
