#pragma once

#include <QPoint>
#include <QString>
#include <QStringList>

#include <memory>

class QAction;
class QMenu;
class QWidget;

// Result numbers of a modal run of a window.
inline constexpr int kModalConfirm = 1;  // its confirming button closed it
inline constexpr int kModalClose = 2;    // "Zamknij", the close box or Escape closed it

// What a file or folder dialog shows. Empty fields take the dialog's defaults.
struct FileDialogOptions {
    QString caption;
    QString directory;      // folder, or folder + proposed file name
    QString filter;         // Qt filter text, e.g. "Pliki Dokarium (*.dkf)"
    QString defaultSuffix;  // added to a typed name without extension ("dkf")
    QWidget* parent = nullptr;
    // Save dialogs: ask before an existing file is picked. Off where picking
    // an existing file replaces nothing (the file is then used as it is).
    bool confirmOverwrite = true;
};

// The one door through which the program talks to the user modally: plain
// messages, Yes/No/Cancel questions, file and folder dialogs, pop-up menus
// and every modal run of a window. Production shows Qt dialogs; tests install
// a scripted implementation that records what was shown and answers it.
class Ui {
public:
    virtual ~Ui() = default;

    // A plain message box with an OK button.
    virtual void ShowMessage(const QString& text) = 0;

    // A question with the buttons Yes, No and Cancel and no icon.
    // Returns 1 for Yes, 2 for No, 0 for Cancel or a closed box.
    virtual int AskYesNoCancel(const QString& text, const QString& caption) = 0;

    // File dialogs: the chosen path(s), empty when the user cancelled.
    virtual QString GetOpenFileName(const FileDialogOptions& options) = 0;
    virtual QStringList GetOpenFileNames(const FileDialogOptions& options) = 0;
    virtual QString GetSaveFileName(const FileDialogOptions& options) = 0;
    // A folder dialog: the chosen folder, empty when cancelled.
    virtual QString GetExistingDirectory(const FileDialogOptions& options) = 0;

    // Shows the window (a QDialog) modally and returns its result number:
    // what the window passed to QDialog::done() when it closed — 1 when its
    // confirming button closed it, 2 for "Zamknij", the close box or Escape
    // (see ModalDialog). The window is hidden again when this returns.
    virtual int RunModal(QWidget* window) = 0;

    // Shows a pop-up menu at a global position; returns the triggered action
    // (already triggered), or null when the menu was dismissed.
    virtual QAction* PopupMenu(QMenu* menu, const QPoint& globalPos) = 0;
};

// The program-wide Ui service. The bootstrap installs the production one;
// tests install a scripted one. Using it before one is installed is a bug.
Ui& ui();
void SetUi(std::unique_ptr<Ui> service);
// Removes the installed service and hands it back (tests inspect it).
std::unique_ptr<Ui> TakeUi();
