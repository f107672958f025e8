/*
 * Exercises the scan window (TFormSkanuj) and its acquisition dialog against the SANE test
 * backend, driven through the scripted UI of the program fixture. Each test queues handlers for
 * the modal windows in the order they will open, runs the scan window modally, then checks the
 * modal result, the messages shown, the image file produced and what is left in the temporary
 * folder. Fixture subclasses change the backend's settings (failing reads, no device, large,
 * oversize or slow pages) or move the temporary folder onto a disk that fills up. SetUp writes the
 * backend configuration before the program fixture starts, and TearDown requires every queued
 * modal to have been consumed and no SANE session to outlive the test.
 */
#include "windows/form_skanuj.h"

#include "data/document.h"
#include "data/program_settings.h"
#include "lang/lang_admin.h"
#include "output/pnm_file.h"
#include "output/sane_session.h"
#include "support/full_filesystem.h"
#include "support/gui/archive_program_fixture.h"
#include "support/sane_test_config.h"
#include "support/tiny_disk.h"
#include "windows/dokarium_item_form.h"
#include "windows/program_bootstrap.h"
#include "windows/scan_acquire_dialog.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QImageReader>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <functional>
#include <map>
#include <memory>

namespace {

using Form = TFormSkanuj;
using Acquire = ScanAcquireDialog;

// The test scanner's page at its own 50 dots per inch: 80 x 100 mm.
const QSize kPage(157, 196);
// Prefix of every scan-failure message the tests expect; the specific reason follows after a blank
// line.
const QString kScanError = QStringLiteral("Wystąpił błąd podczas skanowania dokumentu!");
// The complete message expected when the backend reports no device at all.
const QString kNoScanner = QStringLiteral(
    "Nie można rozpocząć skanowania.\n\nNie znaleziono żadnego skanera. Sprawdź, czy skaner jest podłączony i "
    "włączony.");

// Runs the event loop until `done` holds; the limit is only a safety net.
bool WaitFor(const std::function<bool()>& done) {
    // qWaitFor returns false on timeout, so callers wrap it in ASSERT_TRUE and a stuck dialog
    // fails the test after 60 s instead of hanging it.
    return QTest::qWaitFor(done, 60000);
}

// Base fixture: owns the backend configuration and a temporary folder, and adds helpers that queue
// scripted modal handlers in the order the windows open.
class ScanWindowTest : public ArchiveProgramFixture {
protected:
    // Settings of the test scanner's test.conf for the test.
    virtual std::map<QByteArray, QByteArray> ScannerSettings() const { return {{"test-picture", "\"Color pattern\""}}; }

    // False: SANE finds no device at all.
    virtual bool ScannerPresent() const { return true; }

    void SetUp() override {
        // A session left running by an earlier test would make this one share its device state.
        ASSERT_FALSE(SaneSession::IsRunning());
        // The backend configuration is built from the virtual hooks, so subclasses change the
        // scanner by overriding ScannerSettings or ScannerPresent.
        Scanner = std::make_unique<SaneTestConfig>(ScannerSettings(), ScannerPresent());
        ASSERT_NO_FATAL_FAILURE(ArchiveProgramFixture::SetUp());
        ASSERT_TRUE(Temp.isValid());
        // Set after the base SetUp so the scan window's working files land in Temp, which
        // TempFiles and IsWorkingFile inspect.
        gTempFolder = Temp.path() + QLatin1Char('/');
    }

    void TearDown() override {
        // Every window the test meant to go through was gone through.
        EXPECT_EQ(Scripted->unexpected, 0);
        EXPECT_TRUE(Scripted->modals.empty());
        ArchiveProgramFixture::TearDown();
        // Checked after the program fixture is torn down, so closing the program must also end any
        // scan session.
        EXPECT_FALSE(SaneSession::IsRunning());
        // The backend configuration goes last, once nothing can still be using the device.
        Scanner.reset();
    }

    // The scan window's protocol as a caller runs it: Reset, then a modal
    // run with the handler acting on the window (its handler goes before the
    // acquisition steps queued already, which it runs).
    int RunScanWindow(std::function<void(Form&)> handler) {
        // Clears ImagePath and RawScanPath, so each run starts with no scan, as
        // ResetBringsTheWindowBackToNoScan checks.
        FormSkanuj->Reset();
        Scripted->OnModal<Form>(std::move(handler));
        // The handler just added sits last; rotating moves it to the front. For example, [Acquire,
        // Acquire, Form] becomes [Form, Acquire, Acquire], so the form's handler runs first and
        // each click of Button3 then meets an acquisition handler.
        std::rotate(Scripted->modals.begin(), Scripted->modals.end() - 1, Scripted->modals.end());
        // The value returned is the window's modal result; the tests compare it with kModalConfirm
        // or kModalClose.
        return ui().RunModal(FormSkanuj);
    }

    // Queues the acquisition step as a user goes through it: waits for the
    // devices, lets `choose` change the settings, clicks "Skanuj" and waits
    // until the dialog has closed.
    void QueueScan(std::function<void(Acquire&)> choose = {}) {
        Scripted->OnModal<Acquire>([choose = std::move(choose)](Acquire& dialog) {
            // ButtonScan stays disabled until device discovery has filled the combos, so `choose`
            // always sees the real options.
            ASSERT_TRUE(WaitFor([&] { return dialog.ButtonScan->isEnabled(); }));
            if (choose) choose(dialog);
            dialog.ButtonScan->click();
            // The dialog is closed only once the read has finished, so the scan window has the
            // page by the time Button3's click returns.
            ASSERT_TRUE(WaitFor([&] { return !dialog.isVisible(); }));
        });
    }

    // Queues an acquisition step that `act` goes through itself.
    void QueueAcquire(std::function<void(Acquire&)> act) { Scripted->OnModal<Acquire>(std::move(act)); }

    // "Rozpocznij skanowanie" with a scan queued; the new ImagePath.
    static QString Scan(Form& form) {
        // The click opens the acquisition dialog modally, so it returns only after the queued step
        // has run and ImagePath has been updated.
        form.Button3->click();
        return form.ImagePath;
    }

    // Sorted by name, so tests can compare the result with an exact list.
    QStringList TempFiles() const { return QDir(Temp.path()).entryList(QDir::Files, QDir::Name); }

    // A file of the temporary folder named by a new GUID.
    bool IsWorkingFile(const QString& path) const {
        // A 36-character GUID of upper-case hex digits and dashes inside braces, with a .jpeg
        // extension.
        static const QRegularExpression name(QStringLiteral("^\\{[0-9A-F-]{36}\\}\\.jpeg$"));
        // The file's folder must be Temp itself, not a folder below it.
        return QFileInfo(path).absolutePath() == QFileInfo(Temp.path()).absoluteFilePath() &&
               name.match(QFileInfo(path).fileName()).hasMatch();
    }

    QTemporaryDir Temp;
    std::unique_ptr<SaneTestConfig> Scanner;
};

// The default backend offers two devices and a 50 dpi colour page of kPage.
TEST_F(ScanWindowTest, AColourScanArrivesAsAJpegOfTheDevicesSize) {
    QString image;
    QueueScan([](Acquire& dialog) {
        // Every device is offered, colour first, at the device's own
        // resolution and source.
        ASSERT_EQ(dialog.ComboDevice->count(), 2);
        EXPECT_EQ(dialog.ComboDevice->itemText(0), "Noname frontend-tester (test:0)");
        EXPECT_EQ(dialog.ComboMode->currentText(), "Kolor");
        EXPECT_EQ(dialog.ComboResolution->currentText(), "50 dpi");
        EXPECT_EQ(dialog.ComboSource->currentText(), "Płyta skanera");
    });
    const int result = RunScanWindow([&](Form& form) {
        EXPECT_FALSE(form.AdvGroupBoxObrot->isVisible());
        image = Scan(form);
        EXPECT_TRUE(form.AdvGroupBoxObrot->isVisible());
        EXPECT_TRUE(form.SpeedButtonZatwierdz->isVisible());
        // The backend's raw file is removed once the JPEG is made, but its name still follows the
        // working-file pattern.
        EXPECT_FALSE(QFileInfo::exists(form.RawScanPath));
        EXPECT_TRUE(IsWorkingFile(form.RawScanPath));
        form.SpeedButtonZatwierdz->click();
    });
    EXPECT_EQ(result, kModalConfirm);
    EXPECT_EQ(Scripted->Messages(), QStringList());
    EXPECT_EQ(FormSkanuj->ImagePath, image);
    EXPECT_TRUE(IsWorkingFile(image));
    QImageReader reader(image);
    EXPECT_EQ(reader.format(), "jpeg");
    const QImage picture = reader.read();
    EXPECT_EQ(picture.size(), kPage);
    EXPECT_NE(picture.format(), QImage::Format_Grayscale8);
    // Only the shown JPEG remains in the folder.
    EXPECT_EQ(TempFiles(), QStringList({QFileInfo(image).fileName()}));
}

TEST_F(ScanWindowTest, AGrayScanOfAnotherDeviceAndResolutionArrivesAsAJpegToo) {
    QueueScan([](Acquire& dialog) {
        // The keyboard changes the device; its choices come anew.
        dialog.ComboDevice->setFocus();
        // Down on the focused combo selects the second device; the dialog disables ButtonScan
        // while it reloads that device's options.
        QTest::keyClick(dialog.ComboDevice, Qt::Key_Down);
        ASSERT_TRUE(WaitFor([&] { return dialog.ButtonScan->isEnabled(); }));
        EXPECT_EQ(dialog.ComboDevice->currentData().toByteArray(), "test:1");
        dialog.ComboMode->setCurrentIndex(dialog.ComboMode->findText("Odcienie szarości"));
        // findData(100) looks up the resolution stored in the item data, not its "100 dpi" text.
        dialog.ComboResolution->setCurrentIndex(dialog.ComboResolution->findData(100));
    });
    RunScanWindow([](Form& form) { Scan(form); });
    const QImage picture(FormSkanuj->ImagePath);
    EXPECT_EQ(picture.format(), QImage::Format_Grayscale8);
    // At 100 dpi the page is about twice kPage each way: 314 × 393 against 157 × 196.
    EXPECT_EQ(picture.size(), QSize(314, 393));
}

// The JPEG says the resolution the page was scanned at, so that it prints at
// the paper's size; a turn keeps it.
TEST_F(ScanWindowTest, TheJpegKeepsTheResolutionOfTheScanThroughATurn) {
    const auto dotsPerInch = [](const QImage& image) {
        // Converts dots per metre to dots per inch: for example 5906 × 0.0254 ≈ 150.
        return QSize(qRound(image.dotsPerMeterX() * 0.0254), qRound(image.dotsPerMeterY() * 0.0254));
    };
    QueueScan([](Acquire& dialog) { dialog.ComboResolution->setCurrentIndex(dialog.ComboResolution->findData(150)); });
    RunScanWindow([&](Form& form) {
        const QImage scanned(Scan(form));
        EXPECT_EQ(dotsPerInch(scanned), QSize(150, 150));
        // SpeedButton1 turns the page a quarter, so width and height swap.
        form.SpeedButton1->click();
        const QImage turned(form.ImagePath);
        ASSERT_EQ(turned.size(), scanned.size().transposed());
        EXPECT_EQ(dotsPerInch(turned), QSize(150, 150));
    });
}

// Cancelling the acquisition step leaves no image and no file; Button1 then closes the window with
// kModalClose.
TEST_F(ScanWindowTest, CancellingBeforeAnyScanKeepsTheWindowReadyAndZamknijGivesTwo) {
    QueueAcquire([](Acquire& dialog) {
        ASSERT_TRUE(WaitFor([&] { return dialog.ButtonScan->isEnabled(); }));
        dialog.ButtonCancel->click();
        EXPECT_FALSE(dialog.isVisible());
    });
    const int result = RunScanWindow([](Form& form) {
        form.Button3->click();
        EXPECT_FALSE(form.AdvGroupBoxObrot->isVisible());
        EXPECT_FALSE(form.SpeedButtonZatwierdz->isVisible());
        EXPECT_TRUE(form.ImagePath.isEmpty());
        form.Button1->click();
    });
    EXPECT_EQ(result, kModalClose);
    EXPECT_EQ(Scripted->Messages(), QStringList());
    EXPECT_EQ(TempFiles(), QStringList());
}

// Mean difference of two images' channels, after shrinking both alike.
double MeanDifference(const QImage& a, const QImage& b) {
    const QImage x =
        a.scaled(40, 40, Qt::IgnoreAspectRatio, Qt::SmoothTransformation).convertToFormat(QImage::Format_RGB888);
    const QImage y =
        b.scaled(40, 40, Qt::IgnoreAspectRatio, Qt::SmoothTransformation).convertToFormat(QImage::Format_RGB888);
    double sum = 0;
    for (int row = 0; row < 40; ++row)
        for (int i = 0; i < 120; ++i) sum += std::abs(x.constScanLine(row)[i] - y.constScanLine(row)[i]);
    return sum / (40 * 120);
}

// Two quarter turns right and one left leave a net quarter turn clockwise; each step writes a new
// working file and removes the one before.
TEST_F(ScanWindowTest, RightRightLeftTurnsThePageAQuarterClockwiseLeavingOneFile) {
    QueueScan();
    RunScanWindow([&](Form& form) {
        const QString scanned = Scan(form);
        const QImage original(scanned);
        QStringList names{scanned};
        for (QToolButton* button : {form.SpeedButton1, form.SpeedButton1, form.SpeedButton2}) {
            const QString before = form.ImagePath;
            button->click();
            EXPECT_NE(form.ImagePath, before);
            EXPECT_TRUE(IsWorkingFile(form.ImagePath));
            // Each step must give a name not used before in this run, not just one differing from
            // the previous name.
            EXPECT_FALSE(names.contains(form.ImagePath));
            names << form.ImagePath;
            EXPECT_EQ(TempFiles(), QStringList({QFileInfo(form.ImagePath).fileName()}));
        }
        const QImage turned(form.ImagePath);
        ASSERT_EQ(turned.size(), kPage.transposed());
        const QImage clockwise = original.transformed(QTransform().rotate(90));
        const QImage anticlockwise = original.transformed(QTransform().rotate(270));
        // The stripes of the picture tell a quarter turn from its opposite.
        const double near = MeanDifference(turned, clockwise);
        // 12 on the 0–255 scale allows for the JPEG loss and the smoothing of the shrink.
        EXPECT_LT(near, 12.0);
        // The opposite turn must differ at least three times as much, so a wrongly directed turn
        // cannot pass by chance.
        EXPECT_GT(MeanDifference(turned, anticlockwise), 3 * near);
    });
}

// Each case compares with the image before its click, so the effects add up: a half turn, then a
// left-right mirror, then a top-bottom mirror.
TEST_F(ScanWindowTest, EachRotationModeTurnsOrMirrorsThePage) {
    QueueScan();
    RunScanWindow([&](Form& form) {
        Scan(form);
        const struct {
            QToolButton* button;
            QTransform turn;
            bool mirrorX, mirrorY;
        } cases[] = {{form.SpeedButton3, QTransform().rotate(180), false, false},
                     {form.SpeedButton4, QTransform(), true, false},
                     {form.SpeedButton5, QTransform(), false, true}};
        for (const auto& c : cases) {
            const QImage before(form.ImagePath);
            c.button->click();
            // QImage::mirrored takes horizontal then vertical; the turn is identity for the two
            // mirror cases.
            const QImage expected = before.transformed(c.turn).mirrored(c.mirrorX, c.mirrorY);
            EXPECT_LT(MeanDifference(QImage(form.ImagePath), expected), 12.0) << c.button->text().toStdString();
        }
    });
}

TEST_F(ScanWindowTest, ARotationThatFailsChangesNothingAndSaysNothing) {
    QueueScan();
    RunScanWindow([&](Form& form) {
        const QString scanned = Scan(form);
        // With the source file gone, the turn has nothing to read.
        ASSERT_TRUE(QFile::remove(scanned));  // another program took it away
        form.SpeedButton1->click();
        EXPECT_EQ(form.ImagePath, scanned);
        // The failed turn leaves no partial output behind either.
        EXPECT_EQ(TempFiles(), QStringList());
    });
    EXPECT_EQ(Scripted->Messages(), QStringList());
}

TEST_F(ScanWindowTest, DolaczWithTheCurrentFileGoneGivesTwo) {
    QueueScan();
    // Zatwierdz checks that the current file exists; with it gone the window closes with
    // kModalClose rather than confirming.
    const int result = RunScanWindow([](Form& form) {
        QFile::remove(Scan(form));
        form.SpeedButtonZatwierdz->click();
    });
    EXPECT_EQ(result, kModalClose);
}

// The second scan replaces ImagePath, while the first JPEG stays on disk beside it.
TEST_F(ScanWindowTest, ASecondScanReplacesTheImageAndLeavesTheFirstFile) {
    QueueScan();
    QueueScan();
    QString first, second;
    const int result = RunScanWindow([&](Form& form) {
        first = Scan(form);
        second = Scan(form);
        form.SpeedButtonZatwierdz->click();
    });
    EXPECT_EQ(result, kModalConfirm);
    EXPECT_NE(first, second);
    EXPECT_EQ(FormSkanuj->ImagePath, second);
    QStringList both{QFileInfo(first).fileName(), QFileInfo(second).fileName()};
    both.sort();
    EXPECT_EQ(TempFiles(), both);
}

TEST_F(ScanWindowTest, ResetBringsTheWindowBackToNoScan) {
    QueueScan();
    RunScanWindow([](Form& form) { Scan(form); });
    // The path is kept so the check after Reset can tell whether the file survived it.
    const QString kept = FormSkanuj->ImagePath;
    FormSkanuj->Reset();
    EXPECT_TRUE(FormSkanuj->ImagePath.isEmpty());
    EXPECT_TRUE(FormSkanuj->RawScanPath.isEmpty());
    EXPECT_TRUE(QFileInfo::exists(kept));  // the caller's copy is never deleted by the window
    // The second run needs no scan queued, since its handler clicks nothing.
    RunScanWindow([](Form& form) {
        EXPECT_FALSE(form.AdvGroupBoxObrot->isVisible());
        EXPECT_FALSE(form.SpeedButtonZatwierdz->isVisible());
    });
}

TEST_F(ScanWindowTest, OpensOnItsFirstCommandWithItsOwnTitleAndKeysFollowTheCommands) {
    QueueScan();
    RunScanWindow([](Form& form) {
        EXPECT_EQ(form.windowTitle(), "Skanowanie dokumentu");
        // Activation gives the window focus, so its initial focus widget can be read.
        QApplication::setActiveWindow(&form);
        EXPECT_EQ(QApplication::focusWidget(), form.Button3);
        // Space on the focused button scans.
        QTest::keyClick(form.Button3, Qt::Key_Space);
        ASSERT_FALSE(form.ImagePath.isEmpty());
        QApplication::setActiveWindow(&form);  // as the window manager does when the step's dialog goes
        // The tab order through the rotation buttons and commands wraps back to Button3.
        QWidget* expected[] = {form.SpeedButton1, form.SpeedButton2,         form.SpeedButton3, form.SpeedButton4,
                               form.SpeedButton5, form.SpeedButtonZatwierdz, form.Button1,      form.Button3};
        form.Button3->setFocus();
        for (QWidget* next : expected) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            EXPECT_EQ(QApplication::focusWidget(), next) << next->objectName().toStdString();
        }
        // Every named control a language switch sets exists, the hidden ones too.
        for (const char* name : {"Label1", "LabelInfo", "Label2", "ButtonStart", "ButtonPrzerwij", "Button2"}) {
            QWidget* control = form.findChild<QWidget*>(QString::fromLatin1(name));
            ASSERT_TRUE(control) << name;
            EXPECT_FALSE(control->isVisible()) << name;
        }
    });
}

// The dialog opens focused on the device combo, tabs through every control, and Return scans from
// any control.
TEST_F(ScanWindowTest, TheAcquisitionStepWorksFromTheKeyboard) {
    QueueAcquire([](Acquire& dialog) {
        EXPECT_EQ(dialog.windowTitle(), "Pobieranie obrazu ze skanera");
        QApplication::setActiveWindow(&dialog);
        ASSERT_TRUE(WaitFor([&] { return dialog.ButtonScan->isEnabled(); }));
        EXPECT_EQ(QApplication::focusWidget(), dialog.ComboDevice);
        QWidget* expected[] = {dialog.ComboMode, dialog.ComboResolution, dialog.ComboSource, dialog.ButtonScan,
                               dialog.ButtonCancel};
        for (QWidget* next : expected) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            EXPECT_EQ(QApplication::focusWidget(), next) << next->objectName().toStdString();
        }
        // Enter scans.
        dialog.ComboDevice->setFocus();
        QTest::keyClick(dialog.ComboDevice, Qt::Key_Return);
        ASSERT_TRUE(WaitFor([&] { return !dialog.isVisible(); }));
    });
    RunScanWindow([](Form& form) { Scan(form); });
    EXPECT_TRUE(QFileInfo::exists(FormSkanuj->ImagePath));
}

// Three modals nest: the editor opens, its SpeedButton1 opens the scan window, whose Button3 opens
// the acquisition step; the handlers are queued in that order.
TEST_F(ScanWindowTest, TheEditorsSkanujAddsTheScanToThePhotos) {
    _DA_Item document;
    DokariumItemForm->OpenDocument(&document);
    Scripted->OnModal<TDokariumItemForm>([](TDokariumItemForm& editor) {
        editor.PageControl1->setCurrentWidget(editor.TabSheetSkanyZdjecia);
        editor.SpeedButton1->click();
        ASSERT_EQ(editor.Photos.Count(), 1);
        EXPECT_TRUE(editor.Modified);
        EXPECT_EQ(QImage(editor.Photos.Item(0)->FullPath()).size(), kPage);
    });
    Scripted->OnModal<Form>([](Form& form) {
        Scan(form);
        form.SpeedButtonZatwierdz->click();
    });
    QueueScan();
    // The single question asked when the editor closes is answered with 2.
    Scripted->answers.push_back(2);  // not saved on closing
    ui().RunModal(DokariumItemForm);
    EXPECT_EQ(Scripted->Questions().size(), 1);
    EXPECT_EQ(StoredFiles().size(), 1);
}

// The scan's file is removed before Zatwierdz, so the editor gets nothing and stays unmodified.
TEST_F(ScanWindowTest, TheEditorsSkanujAddsNothingWhenTheScanIsNotHandedOver) {
    _DA_Item document;
    DokariumItemForm->OpenDocument(&document);
    Scripted->OnModal<TDokariumItemForm>([](TDokariumItemForm& editor) {
        editor.SpeedButton1->click();
        EXPECT_EQ(editor.Photos.Count(), 0);
        EXPECT_FALSE(editor.Modified);
    });
    Scripted->OnModal<Form>([](Form& form) {
        QFile::remove(Scan(form));
        form.SpeedButtonZatwierdz->click();
    });
    QueueScan();
    ui().RunModal(DokariumItemForm);
    EXPECT_EQ(StoredFiles(), QStringList());
}

class FailingScanner : public ScanWindowTest {
protected:
    // The backend fails every read with SANE_STATUS_IO_ERROR.
    std::map<QByteArray, QByteArray> ScannerSettings() const override {
        return {{"read-status-code", "\"SANE_STATUS_IO_ERROR\""}};
    }
};

TEST_F(FailingScanner, ShowsTheErrorLeavesNoFileAndTheWindowStaysUsable) {
    QueueScan();
    QueueScan();
    QString raw;
    const int result = RunScanWindow([&](Form& form) {
        // Button3 stays enabled after the failure, so the same window can try again at once.
        form.Button3->click();
        raw = form.RawScanPath;
        EXPECT_FALSE(form.AdvGroupBoxObrot->isVisible());
        EXPECT_TRUE(form.Button3->isEnabled());
        form.Button3->click();  // and again
        form.Button1->click();
    });
    EXPECT_EQ(result, kModalClose);
    // The reason given for the backend's I/O error follows the common prefix.
    const QString message = kScanError + QStringLiteral("\n\nBłąd komunikacji z urządzeniem.");
    EXPECT_EQ(Scripted->Messages(), QStringList({message, message}));
    // A raw path was chosen before the read, yet no file of it remains.
    EXPECT_TRUE(IsWorkingFile(raw));
    EXPECT_EQ(TempFiles(), QStringList());
}

// The temporary folder on a disk that fills up: the user reads why the scan
// could not be kept, and nothing is left behind.
class ScanOnAFullDisk : public ScanWindowTest {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(ScanWindowTest::SetUp());
        // Overrides the Temp folder the base SetUp chose, so the scan window writes onto the small
        // disk.
        gTempFolder = Disk.Path();
    }

    // The files of the temporary folder, but the filler of the full disk.
    QStringList DiskFiles() const {
        QStringList files = QDir(Disk.Path()).entryList(QDir::Files | QDir::Hidden, QDir::Name);
        // The filler file keeps the disk full and is not one of the window's files.
        files.removeAll(QStringLiteral(".filler"));
        return files;
    }

    // The size of the scanner's file of the test page.
    static qint64 RawPageBytes() {
        // Writes a PNM of kPage in RGB, the format the backend delivers, so its size equals the
        // room the scanner's file will need.
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("strona.pnm"));
        EXPECT_TRUE(WritePnmFile(QImage(kPage, QImage::Format_RGB888), path));
        return QFileInfo(path).size();
    }

    FullFilesystem Disk;
};

TEST_F(ScanOnAFullDisk, NamesTheReasonWhenThePageCannotBeKept) {
    // A full disk needs a mount: as root here, elsewhere in a private user
    // and mount namespace.
    if (::geteuid() != 0 && !OnTinyDisk()) return RunThisTestOnTinyDisk();
    ASSERT_TRUE(Disk.Mounted());
    // With no argument the whole free space is taken, so even the raw page cannot be written.
    Disk.Fill();
    QueueScan();
    QString raw;
    RunScanWindow([&](Form& form) {
        form.Button3->click();
        raw = form.RawScanPath;
        EXPECT_FALSE(form.AdvGroupBoxObrot->isVisible());
        EXPECT_EQ(form.ImagePath, QString());
        form.Button1->click();
    });
    EXPECT_EQ(Scripted->Messages(), QStringList{kScanError + "\n\nNie można zapisać zeskanowanego obrazu w pliku " +
                                                raw + " (brak miejsca na dysku)."});
    EXPECT_EQ(DiskFiles(), QStringList());
}

TEST_F(ScanOnAFullDisk, NamesTheReasonWhenTheJpegCannotBeMadeBesideThePage) {
    if (::geteuid() != 0 && !OnTinyDisk()) return RunThisTestOnTinyDisk();
    ASSERT_TRUE(Disk.Mounted());
    // Leaves exactly the raw page's bytes free, so the scan succeeds and only the JPEG conversion
    // fails.
    Disk.Fill(RawPageBytes());  // room for the scanner's file, none for its JPEG
    QueueScan();
    RunScanWindow([&](Form& form) {
        form.Button3->click();
        EXPECT_FALSE(form.AdvGroupBoxObrot->isVisible());
        EXPECT_EQ(form.ImagePath, QString());
        form.Button1->click();
    });
    EXPECT_EQ(Scripted->Messages(), QStringList{kScanError + "\n\nBrak miejsca na dysku"});
    EXPECT_EQ(DiskFiles(), QStringList());
}

TEST_F(ScanOnAFullDisk, ARotationThatCannotBeWrittenChangesNothingAndSaysNothing) {
    if (::geteuid() != 0 && !OnTinyDisk()) return RunThisTestOnTinyDisk();
    ASSERT_TRUE(Disk.Mounted());
    QueueScan();
    RunScanWindow([&](Form& form) {
        const QString scanned = Scan(form);
        // The disk is filled only after the scan, so only the turn's new file cannot be written.
        Disk.Fill();
        form.SpeedButton1->click();
        EXPECT_EQ(form.ImagePath, scanned);
        // The scanned JPEG is still the only file on the disk.
        EXPECT_EQ(DiskFiles(), QStringList{QFileInfo(scanned).fileName()});
        form.Button1->click();
    });
    EXPECT_EQ(Scripted->Messages(), QStringList());
}

// An A4 page (210 x 297 mm) on a scanner bed of up to 400 mm each way.
class A4Scanner : public ScanWindowTest {
protected:
    std::map<QByteArray, QByteArray> ScannerSettings() const override {
        // Widens the bed to 400 mm and sets the scan area to 210 × 297 mm.
        return {{"test-picture", "\"Color pattern\""}, {"geometry_max", "400"}, {"br_x", "210"}, {"br_y", "297"}};
    }

    // One page in `mode` at `resolution` dots per inch; the JPEG shown.
    QString ScanPage(const QString& mode, int resolution) {
        // findData returns -1 when the resolution is not offered, which clears the combo; the
        // ASSERT then fails on the empty selection instead of scanning at another resolution.
        QueueScan([=](Acquire& dialog) {
            dialog.ComboMode->setCurrentIndex(dialog.ComboMode->findText(mode));
            dialog.ComboResolution->setCurrentIndex(dialog.ComboResolution->findData(resolution));
            ASSERT_EQ(dialog.ComboResolution->currentData().toInt(), resolution);
        });
        QString image;
        RunScanWindow([&](Form& form) {
            image = Scan(form);
            EXPECT_FALSE(QFileInfo::exists(form.RawScanPath));
            form.Button1->click();
        });
        return image;
    }
};

// Pages of 35 and 139 megapixels, beyond what Qt decodes by itself, arrive
// as JPEGs of the scanner's size; the scanner's file is gone.
TEST_F(A4Scanner, AColourPageAt600DpiArrivesWhole) {
    const QString image = ScanPage(QStringLiteral("Kolor"), 600);
    EXPECT_EQ(Scripted->Messages(), QStringList());
    QImageReader reader(image);
    EXPECT_EQ(reader.format(), "jpeg");
    // 210 mm is 8.27 inches; at 600 dpi that gives 4960 pixels, and 297 mm gives 7015, about 35
    // megapixels.
    EXPECT_EQ(reader.size(), QSize(4960, 7015));
    // Decoding at an eighth of the size reads the colour format without allocating the whole page.
    reader.setScaledSize(QSize(620, 877));
    EXPECT_NE(reader.read().format(), QImage::Format_Grayscale8);
    EXPECT_EQ(TempFiles(), QStringList({QFileInfo(image).fileName()}));
}

TEST_F(A4Scanner, AGrayPageAt1200DpiArrivesWhole) {
    const QString image = ScanPage(QStringLiteral("Odcienie szarości"), 1200);
    EXPECT_EQ(Scripted->Messages(), QStringList());
    QImageReader reader(image);
    // At 1200 dpi: 210 mm gives 9921 pixels and 297 mm gives 14031, about 139 megapixels.
    EXPECT_EQ(reader.size(), QSize(9921, 14031));
    reader.setScaledSize(QSize(1240, 1753));
    EXPECT_EQ(reader.read().format(), QImage::Format_Grayscale8);
    EXPECT_EQ(TempFiles(), QStringList({QFileInfo(image).fileName()}));
}

// 300 x 400 mm at 1200 dpi (268 megapixels) is over the bound: the page is
// refused before it is read, with the reason, and no file is left.
class OversizeScanner : public ScanWindowTest {
protected:
    // 300 mm at 1200 dpi gives 14173 pixels, and 400 mm gives 18897; 14173 × 18897 is about 268
    // megapixels, over the 250 megapixel bound.
    std::map<QByteArray, QByteArray> ScannerSettings() const override {
        return {{"geometry_max", "400"}, {"br_x", "300"}, {"br_y", "400"}};
    }
};

TEST_F(OversizeScanner, APageOverTheBoundIsRefusedAtOnceWithTheReason) {
    QueueScan([](Acquire& dialog) {
        dialog.ComboMode->setCurrentIndex(dialog.ComboMode->findText(QStringLiteral("Odcienie szarości")));
        dialog.ComboResolution->setCurrentIndex(dialog.ComboResolution->findData(1200));
    });
    RunScanWindow([](Form& form) {
        form.Button3->click();
        EXPECT_FALSE(form.AdvGroupBoxObrot->isVisible());
        EXPECT_TRUE(form.ImagePath.isEmpty());
        form.Button1->click();
    });
    ASSERT_EQ(Scripted->Messages().size(), 1);
    EXPECT_EQ(Scripted->Messages()[0],
              kScanError + QStringLiteral("\n\nStrona w tej rozdzielczości miałaby 14173 × 18897 pikseli, a obraz "
                                          "może mieć najwyżej 250 megapikseli. Wybierz mniejszą rozdzielczość."))
        << Scripted->Messages()[0].toStdString();
    EXPECT_EQ(TempFiles(), QStringList());
}

class NoScanner : public ScanWindowTest {
protected:
    bool ScannerPresent() const override { return false; }
};

TEST_F(NoScanner, SaysNoScannerWasFoundAndMakesNoFile) {
    // With no device the dialog closes by itself, so the handler only waits for that.
    QueueAcquire([](Acquire& dialog) { ASSERT_TRUE(WaitFor([&] { return !dialog.isVisible(); })); });
    RunScanWindow([](Form& form) {
        form.Button3->click();
        EXPECT_FALSE(form.AdvGroupBoxObrot->isVisible());
    });
    EXPECT_EQ(Scripted->Messages(), QStringList({kNoScanner}));
    EXPECT_EQ(TempFiles(), QStringList());
}

// Translations made when the message named the Windows scanner service
// still translate it.
TEST_F(NoScanner, TheMessageKeepsItsKeyForTranslations) {
    QTemporaryDir program;
    ASSERT_TRUE(QDir(program.path()).mkpath(QStringLiteral("LANG")));
    QFile file(program.filePath(QStringLiteral("LANG/EN.txt")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // A language file line maps a message key to its text; the key keeps its old wording, so the
    // translation still applies.
    file.write("KOM_Nie można utworzyć obiektu [WiaDeviceManager]=Scanning cannot start.\r\n");
    file.close();
    const QString folder = program.path() + QLatin1Char('/');
    gLangAdmin.SetLanguage(folder, QStringLiteral("EN"));
    QueueAcquire([](Acquire& dialog) { ASSERT_TRUE(WaitFor([&] { return !dialog.isVisible(); })); });
    RunScanWindow([](Form& form) { form.Button3->click(); });
    // Restored before the assertions, since a failing ASSERT returns early and would leave later
    // tests in English.
    gLangAdmin.SetLanguage(folder, QStringLiteral("PL"));
    ASSERT_EQ(Scripted->Messages().size(), 1);
    EXPECT_TRUE(Scripted->Messages()[0].startsWith(QStringLiteral("Scanning cannot start.\n\n")))
        << Scripted->Messages()[0].toStdString();
}

class SlowScanner : public ScanWindowTest {
protected:
    // A block of data every 200 ms: seconds for a page.
    std::map<QByteArray, QByteArray> ScannerSettings() const override {
        // With the delay on, the dialog shows progress while the page is being read.
        return {{"test-picture", "\"Color pattern\""}, {"read-delay", "true"}, {"read-delay-duration", "200000"}};
    }

    // Starts the read and waits until the page is coming in.
    static void StartReading(Acquire& dialog) {
        // Returns once the progress bar has moved, so the read is under way when the caller stops
        // it.
        ASSERT_TRUE(WaitFor([&] { return dialog.ButtonScan->isEnabled(); }));
        dialog.ButtonScan->click();
        ASSERT_TRUE(WaitFor([&] { return dialog.ProgressBar->value() > 0; }));
        EXPECT_TRUE(dialog.ProgressBar->isVisible());
        EXPECT_FALSE(dialog.ButtonScan->isEnabled());
    }

    // The scan window after a run of the acquisition step that `stop` ended.
    void ExpectNothingLeft() {
        EXPECT_TRUE(FormSkanuj->ImagePath.isEmpty());
        // isVisibleTo is used because the window is no longer shown after the modal run.
        EXPECT_FALSE(FormSkanuj->SpeedButtonZatwierdz->isVisibleTo(FormSkanuj));
        EXPECT_EQ(Scripted->Messages(), QStringList());
        EXPECT_EQ(TempFiles(), QStringList());
        // A stopped read ends the step as Cancelled, not as a failure, so no message is shown.
        EXPECT_EQ(FormSkanuj->AcquireDialog->Outcome, Acquire::Result::Cancelled);
    }
};

TEST_F(SlowScanner, AnulujDuringTheReadStopsItAndLeavesNothing) {
    QueueAcquire([](Acquire& dialog) {
        StartReading(dialog);
        dialog.ButtonCancel->click();
        ASSERT_TRUE(WaitFor([&] { return !dialog.isVisible(); }));
    });
    RunScanWindow([](Form& form) { form.Button3->click(); });
    ExpectNothingLeft();
}

TEST_F(SlowScanner, EscapeOrTheCloseBoxDuringTheReadStopTooAndTheWindowStaysResponsive) {
    // Both ways of closing run in the same test, one after the other, each with a fresh Reset.
    for (bool escape : {true, false}) {
        QueueAcquire([escape](Acquire& dialog) {
            StartReading(dialog);
            if (escape)
                QTest::keyClick(&dialog, Qt::Key_Escape);
            else
                dialog.close();
            // The dialog waits for the device and keeps painting meanwhile.
            EXPECT_FALSE(dialog.ButtonCancel->isEnabled());
            ASSERT_TRUE(WaitFor([&] { return !dialog.isVisible(); }));
        });
        RunScanWindow([](Form& form) { form.Button3->click(); });
        ExpectNothingLeft();
    }
}

TEST_F(SlowScanner, ARunEndedWhileReadingLeavesNothingRunningOrBehind) {
    // The handler returns with the page still coming in, as when the
    // program quits: the modal run ends, and the window stops the read.
    QueueAcquire([](Acquire& dialog) { StartReading(dialog); });
    RunScanWindow([](Form& form) { form.Button3->click(); });
    ExpectNothingLeft();
}

TEST_F(SlowScanner, TheProgramEndingDuringAReadIsSafe) {
    // A path in the working folder that the dialog will be told to write the page to.
    const QString raw = gTempFolder + QStringLiteral("raw.jpeg");
    Acquire* dialog = FormSkanuj->AcquireDialog;
    // Prepare sets the raw path; the dialog is shown without a modal run, so no handler is
    // involved.
    dialog->Prepare(raw);
    dialog->show();
    StartReading(*dialog);
    // Destroying the program mid-read must end the session and remove the partial raw file.
    DestroyProgramInstances();
    EXPECT_FALSE(SaneSession::IsRunning());
    EXPECT_FALSE(QFileInfo::exists(raw));
    // TearDown needs the program instances back to tear them down again.
    CreateProgramInstances();  // for the fixture's end
}

}  // namespace
