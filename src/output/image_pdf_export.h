#pragma once

#include "lang/failure_reason.h"

#include <QString>

#include <vector>

class P_DocFiles;
class PdfDocument;

// Places the image at `imagePath` on the document's current page, re-encoded
// by MakeScaledJpeg with its 5-pixel white margin (w x h points, one point a
// pixel). Fitting: with `orientation` the page turns landscape when w > h and
// portrait otherwise; the image is scaled down (never up) to fit the page and
// shown at its top, centred across it. Real size: the page becomes w x h and
// the image fills it; a side over PdfDocument::kMaxPageSide, the largest a
// PDF page may have, makes the page that long, the image scaled down to it,
// and a side under PdfDocument::kMinPageSide makes the page that short, the
// image keeping its proportions at the top left. Returns 1, or 0 when the
// image could not be read, taken into the document or given its page; the
// page is then left blank as it was and `why`, when given, receives the
// reason.
int AddImagePage(PdfDocument& pdf, const QString& imagePath, bool fit, bool orientation, FailureCause* why = nullptr);

// AddImagePage, adding an image it cannot place to `unplaced` with its reason.
void AddImagePageNotingFailure(PdfDocument& pdf, const QString& imagePath, bool fit, bool orientation,
                               std::vector<FailedFile>& unplaced);

// Writes every file of `files` (by its full path) as one page each, in
// order, into a new PDF file at `path`; an empty list gives one blank A4
// page. An image that cannot be placed leaves its page blank and is returned
// with its reason, in order; the rest of the export goes on. The file is
// written whole or not at all; throws PdfError when it cannot be written.
std::vector<FailedFile> ExportImagesToPdf(const P_DocFiles& files, bool fit, bool orientation, const QString& path);
