#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>

#include <sane/sane.h>

#include <vector>

// One frame of a page as SANE delivered it.
struct ScanFrame {
    SANE_Parameters Parameters{};
    QByteArray Data;  // the bytes read: lines of Parameters.bytes_per_line each
};

// The frame format of `p` as the device sent it. A device may send a format
// the enumeration does not name (SANE's JPEG frames, say), so the field is
// read as the number it holds, never as an enumeration value.
int FrameFormat(const SANE_Parameters& p);

// Puts the frames of one page together into an image:
// - a gray frame of depth 1 (line art; a set bit is black, the leftmost pixel
//   in the highest bit), 8 or 16 gives Mono, Grayscale8 or Grayscale16;
// - an RGB frame of depth 8 or 16 gives RGB888 or RGBX64;
// - three single-colour frames (red, green and blue, in any order; depth 8 or
//   16, all of one size) give RGB888 or RGBX64.
// 16-bit samples are in the machine's byte order, as SANE sends them. A page
// that ended before the lines it announced is cut to its complete lines; one
// of unknown height (lines -1) has as many lines as were read. Returns a null
// image and sets `error` for a frame of no size, a format or depth it cannot
// take, or colour frames that do not match.
QImage AssembleScanImage(const std::vector<ScanFrame>& frames, QString& error);
// The same, taking the frames over: a single frame of 8-bit gray or colour,
// or line art, becomes the image without its bytes being copied.
QImage AssembleScanImage(std::vector<ScanFrame>&& frames, QString& error);

// The error of frames that do not fit together.
QString MismatchedFramesText();
