#pragma once

#include <QString>
#include <QStringList>

#include <vector>

class ScannerDevice;

// What an open device lets the user choose before a scan, and what is chosen
// at first: the colour mode where the device has one (else its own mode), the
// device's own resolution and its own source.
struct ScanChoices {
    QStringList Modes;
    QString Mode;
    std::vector<int> Resolutions;  // empty: the resolution cannot be set
    int Resolution = 0;
    QStringList Sources;  // empty: the device has no choice of source
    QString Source;
};

// The choices the user made; an empty text or a resolution of 0 leaves the
// device's own setting.
struct ScanSettings {
    QString Mode;
    int Resolution = 0;
    QString Source;
};

ScanChoices ReadScanChoices(const ScannerDevice& device);

// Sets mode, source and resolution, in that order (a mode can change the
// resolutions a device offers). False, with `error`, when the device refuses.
bool ApplyScanSettings(ScannerDevice& device, const ScanSettings& settings, QString& error);
