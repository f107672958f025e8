#pragma once

#include "output/scan_settings.h"

#include <QSize>
#include <QString>

#include <atomic>
#include <functional>

class ScannerDevice;

// How a scan into a file ended.
struct ScanOutcome {
    enum class Result { Done, Cancelled, Failed };
    Result Outcome = Result::Failed;
    QString Error;  // why, when Failed
    QSize Size;     // the page's size in pixels, when Done
};

// Scans one page with `settings` and writes it, losslessly, to `path` (see
// WritePnmFile: the scanner's own picture, whatever the file's name says).
// The file exists afterwards only when the outcome is Done: a cancel, a
// device error or a page that cannot be written leaves nothing under `path`.
ScanOutcome ScanPageToFile(ScannerDevice& device, const ScanSettings& settings, const QString& path,
                           const std::atomic<bool>& cancel, const std::function<void(int percent)>& progress);
