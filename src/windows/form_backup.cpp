/*
 * Runs the backup and restore dialog, which has two tabs; SetMode shows only one of them.
 * ArchiveJob does the ZIP writing or extracting, and reports progress in percent and a final
 * ArchiveOutcome through signals. A backup closes the database connection and zips the data
 * folder; EndBackup then deletes a file the user stopped and connects again. A restore first makes
 * a new "Dokarium" folder and extracts into it; EndRestore removes that folder unless the outcome
 * is Ok or Incomplete. SetBusy locks the choices and closing while work runs, and AbortWork ends
 * running work and waits for it when the program quits or the dialog is destroyed.
 */
#include "windows/form_backup.h"

#include "data/archive_model.h"
#include "data/baza_dm.h"
#include "data/program_settings.h"
#include "lang/lang_admin.h"
#include "output/backup_contents.h"
#include "output/zip_extractor.h"
#include "output/zip_writer.h"
#include "platform/folder_tree.h"
#include "platform/ui.h"
#include "windows/archive_job.h"
#include "windows/archive_messages.h"
#include "windows/controls/flat_button.h"
#include "windows/controls/labelled_edit.h"
#include "windows/handler_guard.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <sys/stat.h>

#include <initializer_list>
#include <utility>

TFormBackup* FormBackup = nullptr;

namespace {

QString kom(const QString& text) {
    return gLangAdmin.Text(QStringLiteral("KOM"), text);
}

// Adds the slash only when it is missing: "/data" becomes "/data/", "/data/" stays as it is, and
// an empty folder becomes "/".
QString withSlash(const QString& folder) {
    return folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/');
}

const QString kFolderDialogCaption = QStringLiteral("Wybierz folder na kopię bazy danych");

// The 0 to 100 range matches the percent that ArchiveJob's Progress signal delivers to
// ZipForge1OverallProgress.
QProgressBar* newProgressBar(const QString& name, QWidget* parent) {
    auto* bar = new QProgressBar(parent);
    bar->setObjectName(name);
    bar->setRange(0, 100);
    bar->setValue(0);
    return bar;
}

QPushButton* newButton(const QString& name, const QString& caption, QWidget* parent) {
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(name);
    button->setMinimumWidth(110);
    return button;
}

// A tab's layout: each edit under its label with its button (if any) beside
// it, then the progress bar, and the buttons at the bottom right.
void layOutTab(QWidget* tab, std::initializer_list<std::pair<LabelledEdit*, QToolButton*>> edits, QProgressBar* bar,
               std::initializer_list<QPushButton*> buttons) {
    // Each edit takes two grid rows: its label across both columns, then the edit in column 0 with
    // its button in column 1. Two edits fill rows 0 to 3.
    auto* grid = new QGridLayout;
    int row = 0;
    for (const auto& [edit, button] : edits) {
        grid->addWidget(edit->EditLabel(), row++, 0, 1, 2);
        grid->addWidget(edit, row, 0);
        if (button) grid->addWidget(button, row, 1);
        ++row;
    }
    auto* buttonRow = new QHBoxLayout;
    buttonRow->addStretch();
    for (QPushButton* button : buttons) buttonRow->addWidget(button);
    auto* layout = new QVBoxLayout(tab);
    layout->addLayout(grid);
    layout->addSpacing(8);
    layout->addWidget(bar);
    layout->addStretch();
    layout->addLayout(buttonRow);
}

}  // namespace

// Folder "/data" with prefix "p_" gives "/data/p_", then the time in the fixed pattern, then
// ".zip"; a folder that already ends in a slash gets no second one.
QString BackupFilePath(const QString& folder, const QString& prefix, const QDateTime& when) {
    return withSlash(folder) + prefix + when.toString(QStringLiteral("yyyy-MM-dd HH-mm-ss")) + QStringLiteral(".zip");
}

// The job is a child of the dialog, and its Progress and Finished signals are connected below.
TFormBackup::TFormBackup(QWidget* parent) : ModalDialog(parent), Job(new ArchiveJob(this)) {
    setObjectName(QStringLiteral("FormBackup"));
    setWindowTitle(QStringLiteral("Kopia danych"));
    SetClientSize(560, 270);

    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    // One tab shows at a time (the mode's): the tab bar has nothing to switch to.
    PageControl1->tabBar()->setFocusPolicy(Qt::NoFocus);
    BuildBackupTab();
    BuildRestoreTab();

    Button2 = newButton(QStringLiteral("Button2"), QStringLiteral("Zamknij"), this);
    auto* bottom = new QHBoxLayout;
    bottom->addStretch();
    bottom->addWidget(Button2);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(PageControl1, 1);
    layout->addLayout(bottom);

    ConnectHandler(SpeedButton1, &QToolButton::clicked, this, &TFormBackup::SpeedButton1Click);
    ConnectHandler(ButtonTworzKopie, &QPushButton::clicked, this, &TFormBackup::ButtonTworzKopieClick);
    ConnectHandler(ButtonStop, &QPushButton::clicked, this, &TFormBackup::ButtonStopClick);
    ConnectHandler(SpeedButton3, &QToolButton::clicked, this, &TFormBackup::SpeedButton3Click);
    ConnectHandler(SpeedButton2, &QToolButton::clicked, this, &TFormBackup::SpeedButton2Click);
    ConnectHandler(Button1, &QPushButton::clicked, this, &TFormBackup::OdtworzDaneZKopii);
    ConnectHandler(Button2, &QPushButton::clicked, this, &TFormBackup::Button2Click);
    ConnectHandler(Job, &ArchiveJob::Progress, this, &TFormBackup::ZipForge1OverallProgress);
    ConnectHandler(Job, &ArchiveJob::Finished, this, &TFormBackup::WorkFinished);
    // The program may end while work runs: stop it before the data module goes.
    ConnectHandler(qApp, &QCoreApplication::aboutToQuit, this, &TFormBackup::AbortWork);
}

// Running work is stopped and waited for before the dialog's members go; when the dialog is idle,
// AbortWork does nothing.
TFormBackup::~TFormBackup() {
    AbortWork();
}

void TFormBackup::BuildBackupTab() {
    TabSheetKopia = new QWidget(PageControl1);
    TabSheetKopia->setObjectName(QStringLiteral("TabSheetKopia"));
    PageControl1->addTab(TabSheetKopia, QStringLiteral("Tworzenie kopii bazy danych"));

    AdvEditFolder = new LabelledEdit(QStringLiteral("AdvEditFolder"),
                                     QStringLiteral("Folder na nową kopię bazy danych"), TabSheetKopia);
    AdvEditFolder->SetShowOnly();
    SpeedButton1 = NewFlatButton(QStringLiteral("SpeedButton1"), QStringLiteral("Wybierz folder"), TabSheetKopia);
    AdvEditPlik = new LabelledEdit(QStringLiteral("AdvEditPlik"), QStringLiteral("Nazwa pliku z kopią"), TabSheetKopia);
    AdvEditPlik->SetShowOnly();
    ProgressBar1 = newProgressBar(QStringLiteral("ProgressBar1"), TabSheetKopia);
    ButtonTworzKopie = newButton(QStringLiteral("ButtonTworzKopie"), QStringLiteral("Utwórz kopię"), TabSheetKopia);
    ButtonStop = newButton(QStringLiteral("ButtonStop"), QStringLiteral("Zatrzymaj"), TabSheetKopia);
    ButtonStop->hide();

    layOutTab(TabSheetKopia, {{AdvEditFolder, SpeedButton1}, {AdvEditPlik, nullptr}}, ProgressBar1,
              {ButtonTworzKopie, ButtonStop});
}

void TFormBackup::BuildRestoreTab() {
    TabSheetOdtwarzanie = new QWidget(PageControl1);
    TabSheetOdtwarzanie->setObjectName(QStringLiteral("TabSheetOdtwarzanie"));
    PageControl1->addTab(TabSheetOdtwarzanie, QStringLiteral("Odtwarzanie danych z kopii"));

    AdvEditKopia = new LabelledEdit(QStringLiteral("AdvEditKopia"), QStringLiteral("Nazwa pliku z kopią bazy danych"),
                                    TabSheetOdtwarzanie);
    SpeedButton3 =
        NewFlatButton(QStringLiteral("SpeedButton3"), QStringLiteral("Wybierz plik z kopią"), TabSheetOdtwarzanie);
    AdvEditFolderOdt =
        new LabelledEdit(QStringLiteral("AdvEditFolderOdt"),
                         QStringLiteral("Folder gdzie zostanie odtworzona baza danych"), TabSheetOdtwarzanie);
    AdvEditFolderOdt->SetShowOnly();
    SpeedButton2 = NewFlatButton(QStringLiteral("SpeedButton2"), QStringLiteral("Wybierz folder"), TabSheetOdtwarzanie);
    ProgressBar2 = newProgressBar(QStringLiteral("ProgressBar2"), TabSheetOdtwarzanie);
    Button1 = newButton(QStringLiteral("Button1"), QStringLiteral("Odtwórz dane z kopii"), TabSheetOdtwarzanie);

    layOutTab(TabSheetOdtwarzanie, {{AdvEditKopia, SpeedButton3}, {AdvEditFolderOdt, SpeedButton2}}, ProgressBar2,
              {Button1});
}

void TFormBackup::SetMode(bool backup) {
    BackupMode = backup;
    QWidget* shown = backup ? TabSheetKopia : TabSheetOdtwarzanie;
    PageControl1->setTabVisible(PageControl1->indexOf(TabSheetKopia), backup);
    PageControl1->setTabVisible(PageControl1->indexOf(TabSheetOdtwarzanie), !backup);
    PageControl1->setCurrentWidget(shown);

    // The restore choices never carry over from an earlier opening, while the backup edits keep
    // whatever they last showed.
    AdvEditKopia->clear();
    AdvEditFolderOdt->clear();
    // The create button stays off until ShowBackupTarget fills in a target and turns it on.
    ButtonTworzKopie->setEnabled(false);
    Busy = false;
    ButtonStop->hide();
    StopRequested = false;

    if (gBackupFolder.isEmpty() || !QFileInfo(gBackupFolder).isDir()) {
        gBackupFolder.clear();  // a folder gone since is forgotten; the edits keep what they showed
        return;
    }
    // The remembered folder gets this fixed prefix, while a folder chosen through
    // SpeedButton1Click gets the prefix that kom returns.
    ShowBackupTarget(gBackupFolder, QStringLiteral("dokarium_kopia_"));
}

// The file name is stamped with the time at which it is shown; ButtonTworzKopieClick later uses
// whatever AdvEditPlik holds at that point.
void TFormBackup::ShowBackupTarget(const QString& folder, const QString& prefix) {
    AdvEditFolder->setText(withSlash(folder));
    AdvEditPlik->setText(BackupFilePath(folder, prefix, QDateTime::currentDateTime()));
    ButtonTworzKopie->setEnabled(true);
}

void TFormBackup::FormActivate() {
    ProgressBar1->setValue(0);
    ProgressBar2->setValue(0);
    // The first control Tab reaches: the folders only show what the buttons chose.
    (BackupMode ? static_cast<QWidget*>(SpeedButton1) : AdvEditKopia)->setFocus();
}

void TFormBackup::SpeedButton1Click() {
    if (Busy) return;
    // The dialog opens at the folder shown so far; an empty result, such as a cancelled dialog,
    // leaves the target and gBackupFolder as they were.
    const QString folder = ui().GetExistingDirectory({kFolderDialogCaption, AdvEditFolder->text(), {}, {}, this});
    if (folder.isEmpty()) return;
    ShowBackupTarget(folder, kom(QStringLiteral("dokarium_Kopia")) + QLatin1Char('_'));
    // The folder is stored with its slash, so SetMode can propose it again the next time the
    // dialog opens.
    gBackupFolder = withSlash(folder);
}

void TFormBackup::SetBusy(bool busy) {
    Busy = busy;
    const QList<QWidget*> choices = {SpeedButton1, SpeedButton2, SpeedButton3, Button1, AdvEditKopia};
    // AdvEditPlik and AdvEditFolderOdt are not in this list: they are show-only, and the buttons
    // fill them.
    for (QWidget* control : choices) control->setEnabled(!busy);
    // After work ends, the create button comes back only if a file name is shown, so a restore on
    // a dialog that never had a backup target leaves it off.
    ButtonTworzKopie->setEnabled(!busy && !AdvEditPlik->text().isEmpty());
    Button2->setEnabled(!busy);
    // The stop button appears only for a backup, matching ButtonStopClick, which ignores restores.
    ButtonStop->setVisible(busy && BackupMode);
}

void TFormBackup::ButtonTworzKopieClick() {
    // With no gModel there are no paths to back up, so the click does nothing.
    if (Busy || !gModel) return;
    StopRequested = false;
    BackupPath = AdvEditPlik->text();
    SetBusy(true);
    ButtonStop->setFocus();
    // The database file must not change while it is copied.
    BazaDM->ADOQuery.Close();
    BazaDM->ADOConnection.Close();

    // The paths are copied into locals, and the work function captures these copies by value, so
    // it reads neither gModel nor the edit while it runs.
    const QString dataFolder = gModel->DataFolder;
    const QString filesFolder = gModel->FilesFolder;
    const QString databasePath = gModel->DatabasePath;
    const QString zipPath = BackupPath;
    Job->Start(zipPath, [=](const ArchiveCallbacks& callbacks) {
        return WriteZipArchive(zipPath, dataFolder, BackupContents(dataFolder, filesFolder, databasePath), callbacks);
    });
}

void TFormBackup::ButtonStopClick() {
    if (!Busy || !BackupMode) return;
    // StopRequested is set before Stop, so WorkFinished and EndBackup see it whatever outcome the
    // job ends with.
    StopRequested = true;
    Job->Stop();
}

void TFormBackup::ZipForge1OverallProgress(int percent) {
    // Both bars are set because only the current mode's tab is visible; the hidden bar's value
    // does not matter.
    ProgressBar1->setValue(percent);
    ProgressBar2->setValue(percent);
}

void TFormBackup::SpeedButton3Click() {
    if (Busy) return;
    const QString file = ui().GetOpenFileName({QStringLiteral("Wybierz plik z kopią"),
                                               gBackupFolder,
                                               QStringLiteral("Kopie danych (*.zip);;Wszystkie pliki (*)"),
                                               {},
                                               this});
    // A cancelled choice keeps the file already in the edit.
    if (!file.isEmpty()) AdvEditKopia->setText(file);
}

void TFormBackup::SpeedButton2Click() {
    if (Busy) return;
    const QString folder = ui().GetExistingDirectory({kFolderDialogCaption, AdvEditFolderOdt->text(), {}, {}, this});
    if (!folder.isEmpty()) AdvEditFolderOdt->setText(folder);
}

void TFormBackup::OdtworzDaneZKopii() {
    if (Busy) return;
    const QString archive = AdvEditKopia->text();
    // The file is checked as typed, since AdvEditKopia stays editable unlike the other edits.
    if (archive.isEmpty() || !QFileInfo(archive).isFile()) {
        ui().ShowMessage(kom(QStringLiteral("Wskaż plik z kopią bazy danych!")));
        return;
    }
    const QString folder = AdvEditFolderOdt->text();
    if (folder.isEmpty() || !QFileInfo(folder).isDir()) {
        ui().ShowMessage(kom(QStringLiteral("Wskaż poprawny folder na odtworzone dane!")));
        return;
    }
    const QString target = withSlash(folder) + QStringLiteral("Dokarium");
    const QFileInfo existing(target);
    // A dangling symlink named Dokarium makes exists() false but still takes the name, so
    // isSymLink is checked as well.
    if (existing.exists() || existing.isSymLink()) {
        ui().ShowMessage(kom(QStringLiteral("Folder o nazwie Dokarium jest już w tym folderze")) +
                         QStringLiteral("\n[") + folder + QStringLiteral("]\n\n") +
                         kom(QStringLiteral("Usuń go lub wskaż inny folder gdzie mają być odtworzone dane!")));
        return;
    }
    // Made here and only here, so that a failed restore may remove it whole.
    if (::mkdir(QFile::encodeName(target).constData(), S_IRWXU) != 0) {
        ui().ShowMessage(kom(QStringLiteral("Nie można utworzyć folderu")) + QLatin1Char('[') + target +
                         QStringLiteral("]!"));
        return;
    }
    // RestoreTarget is set before the job starts, so EndRestore knows which folder to remove
    // whether the job finishes or AbortWork cuts it short.
    RestoreTarget = target;
    SetBusy(true);
    Job->Start(archive,
               [=](const ArchiveCallbacks& callbacks) { return ExtractZipArchive(archive, target, callbacks); });
}

void TFormBackup::Button2Click() {
    // While work runs, Zamknij, Escape and the close box all do nothing, because reject comes here
    // too.
    if (!Busy) done(kModalClose);
}

void TFormBackup::reject() {
    Button2Click();
}

void TFormBackup::WorkFinished(const ArchiveOutcome& outcome) {
    if (BackupMode) {
        // EndBackup runs first, so the controls are unlocked and the database is connected again
        // before any message is shown.
        const bool connected = EndBackup(outcome);
        if (StopRequested)
            ui().ShowMessage(kom(QStringLiteral("Operacja została przerwana przez użytkownika!")));
        else
            ui().ShowMessage(BackupEndMessage(outcome));
        if (!connected) ui().ShowMessage(kom(QStringLiteral("Nie można połączyć się z bazą")));
        StopRequested = false;
        ButtonTworzKopie->setFocus();
    } else {
        // The target is copied because EndRestore clears RestoreTarget, and the message still has
        // to name it.
        const QString target = RestoreTarget;
        EndRestore(outcome);
        ui().ShowMessage(RestoreEndMessage(outcome, target));
        Button1->setFocus();
    }
}

bool TFormBackup::EndBackup(const ArchiveOutcome& outcome) {
    // A backup stopped too late to cancel is written, but the user asked
    // for none.
    if (StopRequested && (outcome.Ok() || outcome.status == ArchiveOutcome::Status::Incomplete))
        QFile::remove(BackupPath);
    SetBusy(false);
    // Without gModel nothing is connected and false is returned, which leads to the cannot-connect
    // message in WorkFinished.
    return gModel && BazaDM->Connect(gModel->DatabasePath);
}

void TFormBackup::EndRestore(const ArchiveOutcome& outcome) {
    // The folder did not exist before this restore: nothing of the user's is
    // in it. A restore that left only damaged files out keeps it, with every
    // sound file; one that stopped short goes, so that a retry may make it anew.
    if (!outcome.Ok() && outcome.status != ArchiveOutcome::Status::Incomplete) RemoveFolderTree(RestoreTarget);
    RestoreTarget.clear();
    SetBusy(false);
}

void TFormBackup::AbortWork() {
    if (!Busy) return;
    // The outcome comes back from StopAndWait itself, and the same EndBackup or EndRestore used by
    // WorkFinished decides what is removed.
    const ArchiveOutcome outcome = Job->StopAndWait();
    if (BackupMode)
        EndBackup(outcome);
    else
        EndRestore(outcome);
}
