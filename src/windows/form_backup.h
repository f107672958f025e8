#pragma once

#include "output/archive_outcome.h"
#include "windows/controls/modal_dialog.h"

#include <QDateTime>

class ArchiveJob;
class LabelledEdit;
class QProgressBar;
class QPushButton;
class QTabWidget;
class QToolButton;
class QWidget;

// "Kopia danych": backs the open archive (the attachment folder and the
// database file) up into one ZIP file, or restores such a file into a new
// folder "Dokarium" inside a folder of the user's choice. The main window
// calls SetMode right before showing it. The ZIP work runs on a thread of
// its own (ArchiveJob), so the bars move and "Zatrzymaj" answers at once;
// while it runs (Busy) the dialog cannot be closed. The database is closed
// for a backup and connected again after it, whatever its end.
class TFormBackup : public ModalDialog {
    Q_OBJECT
public:
    explicit TFormBackup(QWidget* parent = nullptr);
    ~TFormBackup() override;

    // Prepares the dialog for a backup (true) or a restore (false): only that
    // mode's tab shows; the restore edits are emptied; the remembered backup
    // folder is proposed when it still exists (and forgotten otherwise).
    void SetMode(bool backup);

    // Both bars to 0; the focus to the shown tab's first control (Tab then
    // follows the layout, as in every dialog).
    void FormActivate() override;

    // "Wybierz folder" of the backup tab: the folder of the new backup.
    void SpeedButton1Click();
    // "Utwórz kopię": closes the database and starts writing the ZIP file.
    void ButtonTworzKopieClick();
    // "Zatrzymaj": asks the running backup to stop.
    void ButtonStopClick();
    // The work's progress in percent: both bars show it.
    void ZipForge1OverallProgress(int percent);
    // "Wybierz plik z kopią": the ZIP file to restore.
    void SpeedButton3Click();
    // "Wybierz folder" of the restore tab: where the folder "Dokarium" is made.
    void SpeedButton2Click();
    // "Odtwórz dane z kopii": checks the choices and starts the restore.
    void OdtworzDaneZKopii();
    // "Zamknij", Escape and the close box: close unless Busy.
    void Button2Click();
    void reject() override;

    // Stops running work at once and waits for it, then tidies up as after
    // its end but silently (the program is closing). Nothing when idle.
    void AbortWork();

    bool Busy = false;           // a backup or restore is running
    bool StopRequested = false;  // "Zatrzymaj" was pressed during this backup
    bool BackupMode = true;

    QTabWidget* PageControl1 = nullptr;

    QWidget* TabSheetKopia = nullptr;
    LabelledEdit* AdvEditFolder = nullptr;
    QToolButton* SpeedButton1 = nullptr;
    LabelledEdit* AdvEditPlik = nullptr;
    QPushButton* ButtonTworzKopie = nullptr;
    QPushButton* ButtonStop = nullptr;
    QProgressBar* ProgressBar1 = nullptr;

    QWidget* TabSheetOdtwarzanie = nullptr;
    LabelledEdit* AdvEditKopia = nullptr;
    QToolButton* SpeedButton3 = nullptr;
    LabelledEdit* AdvEditFolderOdt = nullptr;
    QToolButton* SpeedButton2 = nullptr;
    QPushButton* Button1 = nullptr;
    QProgressBar* ProgressBar2 = nullptr;

    QPushButton* Button2 = nullptr;

private:
    void BuildBackupTab();
    void BuildRestoreTab();
    void ShowBackupTarget(const QString& folder, const QString& prefix);
    void SetBusy(bool busy);
    void WorkFinished(const ArchiveOutcome& outcome);
    // The tidying after a backup or a restore; false when the database could
    // not be connected again.
    bool EndBackup(const ArchiveOutcome& outcome);
    void EndRestore(const ArchiveOutcome& outcome);

    ArchiveJob* Job = nullptr;
    QString BackupPath;     // the ZIP file the running backup writes
    QString RestoreTarget;  // the "Dokarium" folder the running restore fills
};

// The one backup dialog of the run (created by the program's bootstrap).
extern TFormBackup* FormBackup;

// The path of a new backup in folder: folder, prefix, the date and time as
// "yyyy-MM-dd hh-mm-ss" (24-hour clock) and ".zip".
QString BackupFilePath(const QString& folder, const QString& prefix, const QDateTime& when);
