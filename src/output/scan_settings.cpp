/*
 * Reads from an open device the modes, resolutions and sources a user may pick, together with the
 * values to start from, and later sets the user's picks back on the device. ReadScanChoices only
 * queries the device. ApplyScanSettings writes mode, then source, then resolution, and stops at
 * the first refusal.
 */
#include "output/scan_settings.h"

#include "output/scanner_device.h"

#include <sane/saneopts.h>

#include <cmath>

namespace {

// The colour mode among a device's modes: SANE's own name for it, or else
// the first whose name speaks of colour; "" when there is none.
QString ColourMode(const QStringList& modes) {
    // SANE's standard name is tried first, so it wins over any other mode whose name merely
    // mentions colour.
    const QString colour = QStringLiteral(SANE_VALUE_SCAN_MODE_COLOR);
    if (modes.contains(colour)) return colour;
    // The test ignores case and accepts both spellings; the first match in the device's own order
    // wins.
    for (const QString& mode : modes)
        if (mode.contains(QLatin1String("color"), Qt::CaseInsensitive) ||
            mode.contains(QLatin1String("colour"), Qt::CaseInsensitive))
            return mode;
    return {};
}

}  // namespace

ScanChoices ReadScanChoices(const ScannerDevice& device) {
    ScanChoices choices;
    if (device.CanSet(SANE_NAME_SCAN_MODE)) {
        choices.Modes = device.TextChoices(SANE_NAME_SCAN_MODE);
        choices.Mode = ColourMode(choices.Modes);
        // With no colour mode, the device's current mode is kept; this is an empty text when Value
        // cannot read it.
        if (choices.Mode.isEmpty()) choices.Mode = device.Value(SANE_NAME_SCAN_MODE).toString();
    }
    choices.Resolutions = device.ResolutionChoices();
    if (!choices.Resolutions.empty())
        choices.Resolution = static_cast<int>(std::lround(device.Value(SANE_NAME_SCAN_RESOLUTION).toDouble()));
    if (device.CanSet(SANE_NAME_SCAN_SOURCE)) {
        choices.Sources = device.TextChoices(SANE_NAME_SCAN_SOURCE);
        choices.Source = device.Value(SANE_NAME_SCAN_SOURCE).toString();
    }
    return choices;
}

bool ApplyScanSettings(ScannerDevice& device, const ScanSettings& settings, QString& error) {
    // Each step returns at the first refusal, so a refused source leaves the mode already changed
    // on the device.
    if (!settings.Mode.isEmpty() && !device.SetValue(SANE_NAME_SCAN_MODE, settings.Mode, error)) return false;
    if (!settings.Source.isEmpty() && !device.SetValue(SANE_NAME_SCAN_SOURCE, settings.Source, error)) return false;
    if (settings.Resolution > 0 && !device.SetValue(SANE_NAME_SCAN_RESOLUTION, settings.Resolution, error))
        return false;
    return true;
}
