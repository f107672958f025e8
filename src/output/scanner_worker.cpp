/*
 * Runs every scanner call on a thread of its own. Each request is queued as a lambda to Executor,
 * which lives on that thread, so requests run one at a time in the order asked and answer through
 * signals. Device is used only inside those lambdas and in the destructor once the thread has
 * ended; Cancel is the only value set from other threads.
 */
#include "output/scanner_worker.h"

#include "output/scanner_device.h"

#include <QMetaObject>
#include <QSemaphore>
#include <QThread>

ScannerWorker::ScannerWorker(QObject* parent) : QObject(parent) {
    Thread = new QThread;
    Thread->setObjectName(QStringLiteral("scanner"));
    Executor = new QObject;
    Executor->moveToThread(Thread);
    Thread->start();
}

ScannerWorker::~ScannerWorker() {
    // Setting Cancel first lets a running scan stop, so the thread can finish and wait returns.
    CancelScan();
    Thread->quit();
    Thread->wait();
    // The thread has ended: nothing else touches the device any more.
    Device.reset();
    delete Executor;
    delete Thread;
}

template <class Work>
void ScannerWorker::Post(Work work) {
    QMetaObject::invokeMethod(Executor, std::move(work), Qt::QueuedConnection);
}

void ScannerWorker::ListDevices() {
    Post([this] {
        std::vector<ScanDeviceInfo> found;
        QString error;
        ListScanDevices(found, error);
        emit DevicesListed(QList<ScanDeviceInfo>(found.begin(), found.end()), error);
    });
}

void ScannerWorker::OpenDevice(const QByteArray& name) {
    Post([this, name] {
        // The old device is closed before the new one is opened, so at most one is open and a
        // device can be reopened under its own name.
        Device.reset();
        QString error;
        Device = ScannerDevice::Open(name, error);
        emit DeviceOpened(name, Device ? ReadScanChoices(*Device) : ScanChoices(), error);
    });
}

void ScannerWorker::Scan(const ScanSettings& settings, const QString& path) {
    // The flag is cleared on the caller's thread before the work is queued, so a CancelScan made
    // after this call stops this scan, while one made before it is forgotten.
    Cancel = false;
    Post([this, settings, path] {
        ScanOutcome outcome;
        if (!Device)
            outcome.Error = QStringLiteral("Nie wybrano urządzenia.");
        else
            outcome =
                ScanPageToFile(*Device, settings, path, Cancel, [this](int percent) { emit ScanProgress(percent); });
        emit ScanFinished(outcome);
    });
}

void ScannerWorker::CloseDevice() {
    Post([this] { Device.reset(); });
}

void ScannerWorker::CancelScan() {
    Cancel = true;
}

void ScannerWorker::WaitUntilIdle() {
    QSemaphore done;
    // The release is queued after all earlier work, so acquire returns once that work has run;
    // this must be called from a thread other than the worker's.
    Post([&done] { done.release(); });
    done.acquire();
}
