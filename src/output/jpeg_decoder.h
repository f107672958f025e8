#pragma once

#include <QImage>
#include <QSize>
#include <QString>

// A JPEG file decoded by libjpeg-turbo.
struct DecodedJpeg {
    enum class Outcome {
        Whole,       // the picture, whole
        Damaged,     // its data ends early or is corrupt: the readable part, grey beyond it
        NotDecoded,  // libjpeg does not decode it (the file cannot be opened, a header it refuses)
        OutOfMemory  // no room for the picture
    };
    Outcome Result = Outcome::NotDecoded;
    QImage Image;  // null when NotDecoded or OutOfMemory
};

// Decodes the JPEG file `path` as it is stored, its camera orientation not
// applied, the way Qt's JPEG reader gives it: a gray JPEG as
// Format_Grayscale8, any other as Format_RGB32 (CMYK with its inks inverted,
// as Adobe's programs write it), the dots per meter from its header. With
// `atLeast` given, the picture is scaled down while decoded (libjpeg's DCT
// scaling) to the smallest of 1/2, 1/4 and 1/8 of its size that is still at
// least `atLeast`, or kept whole.
DecodedJpeg DecodeJpegFile(const QString& path, QSize atLeast = QSize());
