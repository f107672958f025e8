#pragma once

#include "output/scan_devices.h"
#include "output/scan_settings.h"
#include "output/scan_to_file.h"
#include "windows/controls/modal_dialog.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <memory>

class QComboBox;
class QLabel;
class QProgressBar;
class QPushButton;
class ScannerWorker;

// "Pobieranie obrazu ze skanera", the acquisition step of the scan window:
// the scanners found (the choice is offered even when there is only one),
// the mode (colour at first, where the device has it), the resolution (the
// device's own at first) and the source where the device offers them, then
// the page read on the scanner worker's thread with a progress bar while the
// window stays responsive. "Anuluj", Escape or the close box stop a read in
// progress (the dialog closes once the device has stopped) or close it.
//
// The caller calls Prepare(path), runs the dialog modally, then Finish(),
// and reads Outcome: Done, the page is in the file; Cancelled, the user gave
// up; Failed, ErrorText says why; NoDevice, no scanner was found (ErrorText
// says why when they could not even be looked for). Only Done leaves a file.
class ScanAcquireDialog : public ModalDialog {
    Q_OBJECT
public:
    enum class Result { Cancelled, Done, Failed, NoDevice };

    explicit ScanAcquireDialog(QWidget* parent = nullptr);
    ~ScanAcquireDialog() override;

    // The file the page is to be written to.
    void Prepare(const QString& targetPath);
    // After the modal run: when it ended with a read still going (the
    // program is quitting), stops the read, waits for the device and removes
    // any file it wrote, so nothing runs on and nothing is left behind.
    void Finish();

    void reject() override;

    void ComboDeviceChange();
    void ButtonScanClick();

    Result Outcome = Result::Cancelled;
    QString ErrorText;
    QString TargetPath;

    // Controls.
    QLabel* LabelDevice = nullptr;
    QComboBox* ComboDevice = nullptr;
    QLabel* LabelMode = nullptr;
    QComboBox* ComboMode = nullptr;
    QLabel* LabelResolution = nullptr;
    QComboBox* ComboResolution = nullptr;
    QLabel* LabelSource = nullptr;
    QComboBox* ComboSource = nullptr;
    QLabel* LabelStatus = nullptr;
    QProgressBar* ProgressBar = nullptr;
    QPushButton* ButtonScan = nullptr;
    QPushButton* ButtonCancel = nullptr;

protected:
    void FormActivate() override;

private:
    // Where the dialog is; the worker's answers are taken only in the state
    // that asked for them.
    enum class Step { Idle, Listing, Opening, Ready, Scanning, Stopping };

    void DevicesListed(const QList<ScanDeviceInfo>& devices, const QString& error);
    void DeviceOpened(const QByteArray& name, const ScanChoices& choices, const QString& error);
    void ScanProgress(int percent);
    void ScanFinished(const ScanOutcome& outcome);
    void ShowChoices(const ScanChoices& choices);
    void SetStep(Step step, const QString& status);
    // Closes with `result` (Done confirms, anything else closes).
    void CloseWith(Result result, const QString& error = QString());

    std::unique_ptr<ScannerWorker> Worker;
    Step Current = Step::Idle;
    bool DeviceReady = false;  // the chosen device is open and its choices shown
};
