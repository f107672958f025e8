#pragma once

#include "output/scan_devices.h"
#include "output/scan_settings.h"
#include "output/scan_to_file.h"

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QString>

#include <atomic>
#include <memory>

class QThread;
class ScannerDevice;

// Talks to the scanners on a thread of its own, so a window stays responsive
// while a device is looked for, opened or read (each takes seconds). Calls
// return at once; the work is done in the order asked, one thing at a time,
// and its answer comes as a signal, emitted on the worker's thread (so a
// window's slots run queued, on the window's thread). At most one device is
// open, owned by the worker. Destroying the worker stops a read in progress,
// waits for the thread and closes the device.
class ScannerWorker : public QObject {
    Q_OBJECT
public:
    explicit ScannerWorker(QObject* parent = nullptr);
    ~ScannerWorker() override;

    // Answers with DevicesListed.
    void ListDevices();
    // Closes the open device and opens `name`; answers with DeviceOpened.
    void OpenDevice(const QByteArray& name);
    // Scans a page of the open device into `path` (ScanPageToFile); answers
    // with ScanProgress as the page comes and ScanFinished at the end.
    void Scan(const ScanSettings& settings, const QString& path);
    void CloseDevice();

    // Stops the read in progress or asked for, from any thread; that scan
    // finishes as Cancelled, leaving no file.
    void CancelScan();
    // Blocks until everything asked so far is done.
    void WaitUntilIdle();

signals:
    // `error` is not empty when the devices could not be listed.
    void DevicesListed(const QList<ScanDeviceInfo>& devices, const QString& error);
    // `error` is not empty when the device could not be opened.
    void DeviceOpened(const QByteArray& name, const ScanChoices& choices, const QString& error);
    void ScanProgress(int percent);  // -1 while the page's height is unknown
    void ScanFinished(const ScanOutcome& outcome);

private:
    // Runs `work` on the worker's thread after what was asked before.
    template <class Work>
    void Post(Work work);

    QThread* Thread = nullptr;
    QObject* Executor = nullptr;            // lives on Thread; queued work runs in its context
    std::unique_ptr<ScannerDevice> Device;  // touched on Thread only (and after it ended)
    std::atomic<bool> Cancel{false};
};
