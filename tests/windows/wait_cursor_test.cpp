// The wait cursor shows while the windows decode photos and write PDF files
// (work of seconds with large photos, during which the window cannot
// answer), and is gone before the user is told anything.

#include "data/document.h"
#include "data/program_settings.h"
#include "support/gui/archive_program_fixture.h"
#include "support/gui/busy_probe.h"
#include "support/stand_in_opener.h"
#include "windows/controls/paint_box.h"
#include "windows/dokarium_item_form.h"
#include "windows/form_drukuj.h"
#include "windows/form_image_tools.h"
#include "windows/form_skanuj.h"

#include <QApplication>
#include <QCoreApplication>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>
#include <QtPlugin>

#include <gtest/gtest.h>

#include <functional>

// Imports the statically linked BusyProbePlugin so Qt can load the probe photo that the fixture
// writes. Each decode of that photo records the cursor shape at that moment, and
// TakeBusyProbeReadings hands those readings to the test.
Q_IMPORT_PLUGIN(BusyProbePlugin)

namespace {

// Wraps one photo in a P_DocFiles list, which is the form FormDrukuj and the viewer take their
// photos in.
P_DocFiles PhotosOf(const P_DocFile& photo) {
    P_DocFiles photos;
    photos.Add(photo);
    return photos;
}

// A document with the photo in its list and as its main photo.
_DA_Item DocumentOf(const P_DocFile& photo) {
    _DA_Item document;
    document.Name = QStringLiteral("Paragon");
    document.Photos.Add(photo);
    document.Photo = photo.StoredName;
    return document;
}

// SetUp points the settings, export and temp folders into the fixture's Root directory. It then
// writes a 400 by 300 probe photo into FilesFolder and empties the readings. After that, a test's
// later take holds only what its own job decoded.
class WaitCursor : public ArchiveProgramFixture {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(ArchiveProgramFixture::SetUp());
        gSettingsFolder = Root.path() + QStringLiteral("/ustawienia/");
        gExportFolder = Root.path() + QStringLiteral("/Eksport/");
        gTempFolder = Root.path() + QStringLiteral("/Temp/");
        // Any folder that cannot be made stops the test in SetUp, before a job could fail for an
        // unrelated reason.
        for (const QString& folder : {gSettingsFolder, gExportFolder, gTempFolder}) ASSERT_TRUE(QDir().mkpath(folder));
        Probe.StoredName = QStringLiteral("{sonda}.dkprobe");
        Probe.DisplayName = QStringLiteral("sonda");
        ASSERT_TRUE(WriteBusyProbe(FilesFolder + Probe.StoredName, 400, 300));
        // The readings returned here are thrown away, because writing the probe must not count as
        // a decode done by the job.
        TakeBusyProbeReadings();
    }

    // The probe photo every job decodes. StoredName is its file name inside FilesFolder.
    P_DocFile Probe;
};

// One window path to check. what becomes the instance name in INSTANTIATE_TEST_SUITE_P, and run
// drives the window until the decoding is done.
struct Job {
    const char* what;
    std::function<void(ScriptedUi& scripted, const P_DocFile& probe)> run;
};

// Each job decodes the probe photo at least once on its way.
const Job kJobs[] = {
    {"eksportuj_in_the_pdf_dialog",
     [](ScriptedUi& scripted, const P_DocFile& probe) {
         StandInOpener desktop;
         FormDrukuj->Files = PhotosOf(probe);
         FormDrukuj->ShowPage(0, QStringLiteral("Paragon"));
         // The handler runs while the dialog is modal. processEvents lets the preview paint and
         // decode first. Those readings are then taken away, and Button1 starts the export, so
         // only the export's decodes stay for the check.
         scripted.OnModal<TFormDrukuj>([](TFormDrukuj& dialog) {
             QCoreApplication::processEvents();
             TakeBusyProbeReadings();  // the preview's, not the export's
             dialog.Button1->click();
         });
         ui().RunModal(FormDrukuj);
     }},
    {"photos_to_pdf_for_the_main_window_and_the_mail",
     [](ScriptedUi& scripted, const P_DocFile& probe) {
         FormDrukuj->Files = PhotosOf(probe);
         // ExportPdf is called directly, with no dialog shown, the way the job's name says the
         // main window and the mail path use it.
         FormDrukuj->ExportPdf(false, true, false, gExportFolder + QStringLiteral("zdjecia.pdf"));
     }},
    {"description_pdf",
     [](ScriptedUi& scripted, const P_DocFile& probe) {
         StandInOpener desktop;
         DokariumItemForm->ExportDocumentToPdf(DocumentOf(probe));
     }},
    {"the_editors_strip_and_main_photo",
     [](ScriptedUi& scripted, const P_DocFile& probe) {
         _DA_Item document = DocumentOf(probe);
         DokariumItemForm->OpenDocument(&document);
         scripted.OnModal<TDokariumItemForm>([](TDokariumItemForm& form) {
             // The main photo is painted only on its tab. Making the tab current and grabbing the
             // paint box forces the paint that decodes the probe.
             form.PageControl1->setCurrentWidget(form.TabSheetSkanyZdjecia);
             QCoreApplication::processEvents();
             form.PaintBoxGlowneZdjecie->grab();
         });
         ui().RunModal(DokariumItemForm);
     }},
    {"the_viewer",
     [](ScriptedUi& scripted, const P_DocFile& probe) {
         P_DocFiles photos = PhotosOf(probe);
         // The thumbnail list is built before the viewer is shown. The later grab of the preview
         // box is what decodes the photo at full size.
         FormImageTools->RenderThumbnailList(photos, 30, 30, true);
         scripted.OnModal<TFormImageTools>([](TFormImageTools& viewer) {
             QCoreApplication::processEvents();
             viewer.PaintBoxPodglad->grab();
         });
         ui().RunModal(FormImageTools);
     }},
    {"a_turn_in_the_scan_window",
     [](ScriptedUi& scripted, const P_DocFile& probe) {
         FormSkanuj->Reset();
         // probe is captured by reference. This holds because RunModal returns, and the handler is
         // done, before run itself returns.
         scripted.OnModal<TFormSkanuj>([&probe](TFormSkanuj& form) {
             form.ImagePath = probe.FullPath();
             form.SpeedButton1->click();
             EXPECT_NE(form.ImagePath, probe.FullPath());  // turned into a new file
         });
         ui().RunModal(FormSkanuj);
     }},
};

class WaitCursorJobs : public WaitCursor, public ::testing::WithParamInterface<Job> {};

// The job must decode at least once, and every decode must see Qt::WaitCursor. After the job, no
// override cursor may be left on QApplication's stack.
TEST_P(WaitCursorJobs, ShowsWhileThePhotosAreDecodedAndGoesAfterwards) {
    GetParam().run(*Scripted, Probe);
    const QList<Qt::CursorShape> seen = TakeBusyProbeReadings();
    // Without this check, a job that never decoded would pass the loop below with no readings at
    // all.
    ASSERT_FALSE(seen.isEmpty());
    for (const Qt::CursorShape shape : seen) EXPECT_EQ(shape, Qt::WaitCursor);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

// Each instance takes its name from Job::what, for example
// Jobs/WaitCursorJobs.ShowsWhileThePhotosAreDecodedAndGoesAfterwards/description_pdf.
INSTANTIATE_TEST_SUITE_P(Jobs, WaitCursorJobs, ::testing::ValuesIn(kJobs),
                         [](const auto& info) { return std::string(info.param.what); });

// An export that leaves an image out says so after the work, with the
// ordinary cursor back.
TEST_F(WaitCursor, TheMessageAfterAnExportComesWithoutIt) {
    StandInOpener desktop;
    P_DocFiles photos = PhotosOf(Probe);
    // A second photo whose stored file is never written, so the export cannot include it and must
    // report that.
    P_DocFile missing;
    missing.StoredName = QStringLiteral("{brak}.jpg");
    photos.Add(missing);
    FormDrukuj->Files = photos;
    // The value 1 is neither null nor a real cursor. If onMessage never runs, the check against
    // nullptr below fails instead of passing.
    const QCursor* duringMessage = reinterpret_cast<const QCursor*>(1);
    Scripted->onMessage = [&](const QString&) { duringMessage = QApplication::overrideCursor(); };
    FormDrukuj->ExportPdf(true, true, true, gExportFolder + QStringLiteral("zdjecia.pdf"));
    EXPECT_EQ(Scripted->Messages().size(), 1);
    EXPECT_EQ(duringMessage, nullptr);
    // Exactly one reading: the one photo that exists was decoded once, under the wait cursor, and
    // the message came after it.
    EXPECT_EQ(TakeBusyProbeReadings(), QList<Qt::CursorShape>{Qt::WaitCursor});
}

}  // namespace
