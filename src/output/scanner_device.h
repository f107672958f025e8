#pragma once

#include "output/sane_session.h"

#include <QByteArray>
#include <QImage>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <sane/sane.h>

#include <atomic>
#include <functional>
#include <memory>
#include <vector>

// What reading a page gave.
struct ScanPage {
    enum class Result { Done, Cancelled, Failed };
    Result Outcome = Result::Failed;
    QImage Image;   // the page, when Done
    QString Error;  // why, when Failed
};

// One open scanner: the SANE handle, closed with the object. Options are
// reached by their SANE names ("mode", "resolution", "source", ...). An
// object is used by one thread at a time; only the cancel flag handed to
// ReadPage is meant to be set from another.
class ScannerDevice {
public:
    // Opens the device `name`, starting the library for the program on
    // first use. Null, with `error` saying why, when it cannot be opened (it
    // does not exist, is gone, busy or refused).
    static std::unique_ptr<ScannerDevice> Open(const QByteArray& name, QString& error);
    ~ScannerDevice();
    ScannerDevice(const ScannerDevice&) = delete;
    ScannerDevice& operator=(const ScannerDevice&) = delete;

    const QByteArray& Name() const { return DeviceName; }

    // Whether the option exists, is active and can be set by the program.
    bool CanSet(const QByteArray& option) const;
    // The choices of an option with a list of texts; empty for any other.
    QStringList TextChoices(const QByteArray& option) const;
    // The resolutions (dots per inch) the device offers, ascending: its own
    // list, or for a range the usual steps from 75 to 1200 that lie in it
    // and the current value. Empty when it has no settable resolution.
    std::vector<int> ResolutionChoices() const;
    // The option's value: bool, int, double (fixed point) or QString; an
    // invalid QVariant when there is no such single value to read.
    QVariant Value(const QByteArray& option) const;
    // Sets a single-valued option from a bool, number or text, converted to
    // the option's own type (the device may round it). False, with `error`,
    // when the option is missing or inactive or the device refuses.
    bool SetValue(const QByteArray& option, const QVariant& value, QString& error);

    // Reads one page: every frame of it (three for a three-pass colour
    // device) into one image (see AssembleScanImage). `progress` receives the
    // part read in percent as it grows, or -1 while the page's height is
    // unknown. Setting `cancel` stops the read before the next block of
    // data, and the device is told to stop.
    using Progress = std::function<void(int percent)>;
    ScanPage ReadPage(const std::atomic<bool>& cancel, const Progress& progress);

private:
    ScannerDevice(std::unique_ptr<SaneSession::Hold> hold, SANE_Handle handle, QByteArray name);
    // The option's number and description; 0 and null when there is none.
    SANE_Int FindOption(const QByteArray& option, const SANE_Option_Descriptor** descriptor) const;
    ScanPage Stopped(ScanPage::Result result, const QString& error = QString());
    // Gives the page the resolution it was scanned at, so that its files
    // keep the paper's size.
    void RecordResolution(QImage& image) const;

    std::unique_ptr<SaneSession::Hold> SessionHold;  // first made, last gone: after the handle is closed
    SANE_Handle Handle = nullptr;
    QByteArray DeviceName;
    bool Scanning = false;
};
