/*
 * Runs one scan from settings to file: it applies the settings, reads the page and writes it as
 * PNM. Each step that fails returns with Outcome still Failed and Error set.
 */
#include "output/scan_to_file.h"

#include "output/pnm_file.h"
#include "output/scanner_device.h"

ScanOutcome ScanPageToFile(ScannerDevice& device, const ScanSettings& settings, const QString& path,
                           const std::atomic<bool>& cancel, const std::function<void(int percent)>& progress) {
    ScanOutcome outcome;
    if (!ApplyScanSettings(device, settings, outcome.Error)) return outcome;
    ScanPage page = device.ReadPage(cancel, progress);
    // A cancel that arrives after the last block was read still counts as a cancel, so no file is
    // written.
    if (page.Outcome == ScanPage::Result::Done && cancel) page.Outcome = ScanPage::Result::Cancelled;
    switch (page.Outcome) {
        case ScanPage::Result::Cancelled:
            outcome.Outcome = ScanOutcome::Result::Cancelled;
            return outcome;
        case ScanPage::Result::Failed:
            outcome.Error = page.Error;
            return outcome;
        case ScanPage::Result::Done:
            break;
    }
    FailureCause why;
    // The writer's cause is added to the message, which then ends with a full stop.
    if (!WritePnmFile(page.Image, path, &why)) {
        outcome.Error =
            WithFailureCause(QStringLiteral("Nie można zapisać zeskanowanego obrazu w pliku %1").arg(path), why) +
            QLatin1Char('.');
        return outcome;
    }
    outcome.Outcome = ScanOutcome::Result::Done;
    outcome.Size = page.Image.size();
    return outcome;
}
