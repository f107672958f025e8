#pragma once

#include "lang/failure_reason.h"

#include <QString>

// Both functions read the source with its camera orientation applied: they
// work on the image as it is shown upright. Both decode the source whole, once,
// within the program's bound (kMaxImagePixels), and write the JPEG from it
// line by line, so they need little more memory than the decoded image.
// `why`, when given, receives the reason of a failure: the source missing,
// unreadable, not an image, damaged or over the bound, or the JPEG file not
// written (a full or read-only disk, no permission, a missing folder).

// Writes `source` turned or mirrored as a JPEG file at `destination` (the
// encoder's default quality). Modes: 0 unchanged (a re-encoding, which also
// turns PNG, BMP, ... into JPEG), 1 a quarter turn clockwise, 2 a quarter turn
// counter-clockwise, 3 half a turn, 4 mirrored left to right, 5 mirrored top
// to bottom. Returns 1 when the file was written; 0 when the source cannot be
// read, the mode is not one of these, or the destination cannot be written.
int RotateImageToJpeg(const QString& source, int mode, const QString& destination, FailureCause* why = nullptr);

// Writes the image `source` as the one working JPEG gSettingsFolder +
// "tempfile.jpg" (quality 90), overwriting it: scaled down to `width` pixels
// wide when it is wider (never enlarged), with a white margin of 5 pixels
// around it. On success returns the file's path and sets `outWidth` and
// `outHeight` to the written picture's size (the image's plus 10 each way).
// Returns "" when the source cannot be read or the file cannot be written.
QString MakeScaledJpeg(const QString& source, int width, double& outWidth, double& outHeight,
                       FailureCause* why = nullptr);
