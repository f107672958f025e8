/*
 * Runs one scanner acquisition as a small state machine held in Current. FormActivate asks the
 * worker for devices. The worker's answers come back through DevicesListed, DeviceOpened,
 * ScanProgress and ScanFinished, and each is dropped unless Current is a step that asked for it,
 * so late answers from an older device choice or a finished run change nothing. SetStep works out
 * from the step and DeviceReady which controls can be used. Every ending the dialog picks itself
 * goes through CloseWith, which records Outcome and ErrorText and closes the device; Finish cleans
 * up a run that ended another way.
 */
#include "windows/scan_acquire_dialog.h"

#include "output/scanner_worker.h"
#include "platform/ui.h"
#include "windows/handler_guard.h"
#include "windows/record_dialog_parts.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QFile>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Polish captions of the usual SANE names of modes and sources; a name of
// another kind is shown as the device gives it.
QString ChoiceCaption(const QString& name) {
    static const QList<std::pair<QString, QString>> captions = {
        {QStringLiteral("Color"), QStringLiteral("Kolor")},
        {QStringLiteral("Gray"), QStringLiteral("Odcienie szarości")},
        {QStringLiteral("Lineart"), QStringLiteral("Czarno-biały")},
        {QStringLiteral("Halftone"), QStringLiteral("Półtony")},
        {QStringLiteral("Flatbed"), QStringLiteral("Płyta skanera")},
        {QStringLiteral("Automatic Document Feeder"), QStringLiteral("Podajnik dokumentów")},
        {QStringLiteral("ADF"), QStringLiteral("Podajnik dokumentów")},
        {QStringLiteral("ADF Front"), QStringLiteral("Podajnik dokumentów (przód)")},
        {QStringLiteral("ADF Back"), QStringLiteral("Podajnik dokumentów (tył)")},
        {QStringLiteral("ADF Duplex"), QStringLiteral("Podajnik dokumentów (dwustronnie)")},
        {QStringLiteral("Transparency Adapter"), QStringLiteral("Przystawka do przezroczy")},
    };
    // The match is exact and case-sensitive, so "ADF Front" gets its own caption, while "adf" is
    // shown as the device gives it.
    for (const auto& [sane, caption] : captions)
        if (sane == name) return caption;
    return name;
}

// Fills a combo box with texts captioned for the user, their names kept as
// the items' data, and selects `current`; the row is hidden without choices.
void FillChoices(QComboBox* combo, QLabel* label, const QStringList& names, const QString& current) {
    combo->clear();
    // The item's data keeps the device's own name, which is what ButtonScanClick sends to the
    // worker; the caption is only for display.
    for (const QString& name : names) combo->addItem(ChoiceCaption(name), name);
    // findData gives -1 when `current` is not among the names, and max turns that into 0: a
    // current "Gray" missing from {"Color", "Lineart"} selects "Kolor".
    combo->setCurrentIndex(std::max(0, combo->findData(current)));
    // The combo and its label hide together, so a device without this option shows no empty row.
    combo->setVisible(!names.isEmpty());
    label->setVisible(!names.isEmpty());
}

QComboBox* NewCombo(const QString& name, QWidget* parent) {
    auto* combo = new QComboBox(parent);
    combo->setObjectName(name);
    combo->setMinimumWidth(300);
    return combo;
}

}  // namespace

// Leaves the dialog in Idle with every combo empty and the scan button disabled, until
// FormActivate starts a listing.
ScanAcquireDialog::ScanAcquireDialog(QWidget* parent) : ModalDialog(parent) {
    setObjectName(QStringLiteral("ScanAcquireDialog"));
    setWindowTitle(QStringLiteral("Pobieranie obrazu ze skanera"));
    SetClientSize(460, 236);

    ComboDevice = NewCombo(QStringLiteral("ComboDevice"), this);
    ComboMode = NewCombo(QStringLiteral("ComboMode"), this);
    ComboResolution = NewCombo(QStringLiteral("ComboResolution"), this);
    ComboSource = NewCombo(QStringLiteral("ComboSource"), this);
    LabelDevice = NewNamedLabel(QStringLiteral("LabelDevice"), QStringLiteral("&Urządzenie:"), this);
    LabelMode = NewNamedLabel(QStringLiteral("LabelMode"), QStringLiteral("&Tryb:"), this);
    LabelResolution = NewNamedLabel(QStringLiteral("LabelResolution"), QStringLiteral("&Rozdzielczość:"), this);
    LabelSource = NewNamedLabel(QStringLiteral("LabelSource"), QStringLiteral("Ź&ródło:"), this);
    auto* grid = new QGridLayout;
    grid->setColumnStretch(1, 1);
    int row = 0;
    // Each label takes its combo as buddy, so the "&" letter in its caption moves focus to that
    // combo; the rows run 0 to 3 in this order.
    for (auto [label, combo] : {std::pair{LabelDevice, ComboDevice}, std::pair{LabelMode, ComboMode},
                                std::pair{LabelResolution, ComboResolution}, std::pair{LabelSource, ComboSource}}) {
        label->setBuddy(combo);
        grid->addWidget(label, row, 0);
        grid->addWidget(combo, row++, 1);
    }

    LabelStatus = new QLabel(this);
    LabelStatus->setObjectName(QStringLiteral("LabelStatus"));
    LabelStatus->setWordWrap(true);
    ProgressBar = new QProgressBar(this);
    ProgressBar->setObjectName(QStringLiteral("ProgressBar"));
    ProgressBar->setRange(0, 100);

    ButtonScan = new QPushButton(QStringLiteral("Skanuj"), this);
    ButtonScan->setObjectName(QStringLiteral("ButtonScan"));
    ButtonScan->setDefault(true);
    ButtonCancel = new QPushButton(QStringLiteral("Anuluj"), this);
    ButtonCancel->setObjectName(QStringLiteral("ButtonCancel"));
    // Anuluj is not auto-default, so while it has focus during a scan, Enter does not press it.
    ButtonCancel->setAutoDefault(false);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    for (QPushButton* button : {ButtonScan, ButtonCancel}) {
        button->setMinimumWidth(90);
        buttons->addWidget(button);
    }

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addStretch();
    layout->addWidget(LabelStatus);
    layout->addWidget(ProgressBar);
    layout->addLayout(buttons);

    Worker = std::make_unique<ScannerWorker>();
    ConnectHandler(Worker.get(), &ScannerWorker::DevicesListed, this, &ScanAcquireDialog::DevicesListed);
    ConnectHandler(Worker.get(), &ScannerWorker::DeviceOpened, this, &ScanAcquireDialog::DeviceOpened);
    ConnectHandler(Worker.get(), &ScannerWorker::ScanProgress, this, &ScanAcquireDialog::ScanProgress);
    ConnectHandler(Worker.get(), &ScannerWorker::ScanFinished, this, &ScanAcquireDialog::ScanFinished);
    // activated fires only on a user's choice and not on setCurrentIndex, which is why
    // DevicesListed calls ComboDeviceChange itself.
    ConnectHandler(ComboDevice, &QComboBox::activated, this, &ScanAcquireDialog::ComboDeviceChange);
    ConnectHandler(ButtonScan, &QPushButton::clicked, this, &ScanAcquireDialog::ButtonScanClick);
    // Anuluj shares reject with Escape, so a click during a scan asks the device to stop rather
    // than closing at once.
    ConnectHandler(ButtonCancel, &QPushButton::clicked, this, &ScanAcquireDialog::reject);

    SetStep(Step::Idle, QString());
}

ScanAcquireDialog::~ScanAcquireDialog() {
    // Stops a read still going and waits for the device before the window's
    // parts go.
    Worker.reset();
}

void ScanAcquireDialog::Prepare(const QString& targetPath) {
    TargetPath = targetPath;
}

// Runs at each activation and clears what a previous run left behind: outcome, error, choices and
// a possibly busy progress bar. Current becomes Listing before the request so that DevicesListed
// accepts the answer.
void ScanAcquireDialog::FormActivate() {
    Outcome = Result::Cancelled;
    ErrorText.clear();
    ComboDevice->clear();
    FillChoices(ComboMode, LabelMode, {}, {});
    ComboResolution->clear();
    FillChoices(ComboSource, LabelSource, {}, {});
    ProgressBar->setRange(0, 100);
    ProgressBar->setValue(0);
    SetStep(Step::Listing, QStringLiteral("Wyszukiwanie urządzeń..."));
    Worker->ListDevices();
}

void ScanAcquireDialog::SetStep(Step step, const QString& status) {
    Current = step;
    LabelStatus->setText(status);
    const bool ready = step == Step::Ready;
    ComboDevice->setEnabled(ready);
    // An option combo is enabled only when the step is Ready and the combo holds items, so an
    // empty resolution list stays disabled even in Ready.
    for (QComboBox* combo : {ComboMode, ComboResolution, ComboSource}) combo->setEnabled(ready && combo->count() > 0);
    // Scanning needs both Ready and an opened device; after a failed open the user can still pick
    // another device but cannot scan.
    ButtonScan->setEnabled(ready && DeviceReady);
    // Only Stopping disables Anuluj: the stop has already been asked for, and the dialog is
    // waiting for ScanFinished.
    ButtonCancel->setEnabled(step != Step::Stopping);
    ProgressBar->setVisible(step == Step::Scanning || step == Step::Stopping);
    // Keys go on from the device list once there is one to choose from.
    if (ready && !ComboDevice->hasFocus() && !ComboMode->hasFocus() && !ComboResolution->hasFocus() &&
        !ComboSource->hasFocus())
        ComboDevice->setFocus();
}

void ScanAcquireDialog::DevicesListed(const QList<ScanDeviceInfo>& devices, const QString& error) {
    if (Current != Step::Listing) return;
    if (devices.isEmpty()) {
        // With no devices the run ends at once with NoDevice, passing on whatever error the
        // listing gave.
        CloseWith(Result::NoDevice, error);
        return;
    }
    for (const ScanDeviceInfo& device : devices) ComboDevice->addItem(device.DisplayText(), device.Name);
    ComboDevice->setCurrentIndex(0);
    ComboDeviceChange();
}

void ScanAcquireDialog::ComboDeviceChange() {
    // Accepts the first open from Listing and later choices from Ready; in other steps the combo
    // is disabled, and a stray call does nothing.
    if (Current != Step::Ready && Current != Step::Listing) return;
    // Cleared before the open, so Skanuj stays off until DeviceOpened confirms this device.
    DeviceReady = false;
    SetStep(Step::Opening, QStringLiteral("Otwieranie urządzenia..."));
    Worker->OpenDevice(ComboDevice->currentData().toByteArray());
}

void ScanAcquireDialog::DeviceOpened(const QByteArray& name, const ScanChoices& choices, const QString& error) {
    // An answer for a device chosen before the current one is old news.
    if (Current != Step::Opening || name != ComboDevice->currentData().toByteArray()) return;
    // The choices are filled before SetStep, whose enable rule looks at each combo's count; in the
    // other order the new choices would stay disabled.
    ShowChoices(choices);
    // An open that failed still shows its choices and reaches Ready, but DeviceReady stays false,
    // so only the device can be changed.
    DeviceReady = error.isEmpty();
    SetStep(Step::Ready, error.isEmpty() ? QStringLiteral("Urządzenie jest gotowe do skanowania.")
                                         : QStringLiteral("Nie można otworzyć urządzenia: ") + error);
}

void ScanAcquireDialog::ShowChoices(const ScanChoices& choices) {
    FillChoices(ComboMode, LabelMode, choices.Modes, choices.Mode);
    ComboResolution->clear();
    for (int resolution : choices.Resolutions)
        ComboResolution->addItem(QStringLiteral("%1 dpi").arg(resolution), resolution);
    // Uses the same fallback as FillChoices: with Resolutions {75, 150, 300} and a device
    // resolution of 600, findData gives -1 and 75 dpi is selected.
    ComboResolution->setCurrentIndex(std::max(0, ComboResolution->findData(choices.Resolution)));
    ComboResolution->setVisible(!choices.Resolutions.empty());
    LabelResolution->setVisible(!choices.Resolutions.empty());
    FillChoices(ComboSource, LabelSource, choices.Sources, choices.Source);
}

void ScanAcquireDialog::ButtonScanClick() {
    if (Current != Step::Ready || !DeviceReady) return;
    ScanSettings settings;
    settings.Mode = ComboMode->currentData().toString();
    // The item data goes to the worker, not the captions; a hidden, empty combo gives an empty
    // string or 0.
    settings.Resolution = ComboResolution->currentData().toInt();
    settings.Source = ComboSource->currentData().toString();
    ProgressBar->setRange(0, 100);
    ProgressBar->setValue(0);
    SetStep(Step::Scanning, QStringLiteral("Skanowanie..."));
    // Focus moves to Anuluj because Skanuj and the combos are disabled from this point on.
    ButtonCancel->setFocus();
    Worker->Scan(settings, TargetPath);
}

void ScanAcquireDialog::ScanProgress(int percent) {
    // Progress that arrives during Stopping is dropped, and the bar stays as it was.
    if (Current != Step::Scanning) return;
    if (percent < 0) {
        ProgressBar->setRange(0, 0);  // the page's height is not known: a busy bar
    } else {
        // The range is restored for every known value, so a busy phase followed by 40 shows a
        // normal bar at 40%.
        ProgressBar->setRange(0, 100);
        ProgressBar->setValue(percent);
    }
}

void ScanAcquireDialog::ScanFinished(const ScanOutcome& outcome) {
    if (Current != Step::Scanning && Current != Step::Stopping) return;
    // Once the user has asked to stop, every result, even Failed, ends as Cancelled with no error
    // text.
    if (Current == Step::Stopping || outcome.Outcome == ScanOutcome::Result::Cancelled) {
        // A page that came in whole just as the user stopped is not wanted.
        if (outcome.Outcome == ScanOutcome::Result::Done) QFile::remove(TargetPath);
        CloseWith(Result::Cancelled);
    } else if (outcome.Outcome == ScanOutcome::Result::Done) {
        CloseWith(Result::Done);
    } else {
        // Any other worker result counts as a failure and carries the worker's error text.
        CloseWith(Result::Failed, outcome.Error);
    }
}

void ScanAcquireDialog::reject() {
    // Escape and the close box also arrive here, so the step decides whether to close now or to
    // stop a scan first.
    switch (Current) {
        case Step::Scanning:
            // The dialog closes when the device has stopped (ScanFinished).
            Worker->CancelScan();
            SetStep(Step::Stopping, QStringLiteral("Przerywanie skanowania..."));
            return;
        // A second request while stopping is ignored; the pending ScanFinished closes the dialog.
        case Step::Stopping:
            return;
        default:
            CloseWith(Result::Cancelled);
    }
}

void ScanAcquireDialog::CloseWith(Result result, const QString& error) {
    Outcome = result;
    ErrorText = error;
    // Idle is set before done(), so every late worker answer fails its guard and Finish finds
    // nothing left to stop.
    Current = Step::Idle;
    Worker->CloseDevice();  // other programs may use the scanner meanwhile
    done(result == Result::Done ? kModalConfirm : kModalClose);
}

void ScanAcquireDialog::Finish() {
    // A read is still going here only when the modal run ended without CloseWith; CancelScan
    // followed by WaitUntilIdle makes the worker stop before the file is touched.
    if (Current == Step::Scanning || Current == Step::Stopping) {
        Worker->CancelScan();
        Worker->WaitUntilIdle();
        // Its answers, still on their way, belong to a run that is over.
        QCoreApplication::removePostedEvents(this, QEvent::MetaCall);
        // Whatever the read managed to write goes, since the outcome becomes Cancelled.
        QFile::remove(TargetPath);
        Outcome = Result::Cancelled;
    }
    // Also closes a device left open in Listing, Opening or Ready when the run ended without
    // CloseWith.
    if (Current != Step::Idle) {
        Current = Step::Idle;
        Worker->CloseDevice();
    }
}
