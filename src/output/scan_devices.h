#pragma once

#include <QByteArray>
#include <QString>

#include <vector>

// One scanner SANE knows of.
struct ScanDeviceInfo {
    QByteArray Name;  // what opens it, e.g. "test:0"
    QString Vendor;
    QString Model;
    QString Type;  // "flatbed scanner", "virtual device", ...

    // "Vendor Model (name)", as a device list shows it.
    QString DisplayText() const;
};

// The scanners attached now, local and on the network, in SANE's order.
// Starts the library for the program on first use. False when the library
// cannot start or cannot list devices (`error` says so, with SANE's
// reason); no devices at all is true with an empty list.
bool ListScanDevices(std::vector<ScanDeviceInfo>& devices, QString& error);
