#pragma once

// The user guide's scenes: the program's windows as a user meets them, each
// opened by the program's own command (a menu item, a button) over a small
// sample archive of realistic documents, so that the guide's screenshots and
// the window titles it names are the program's own. make_guide_screenshots
// takes a picture of each scene while the guide is built; a test runs the
// same scenes and checks the guide's names against the windows shown.

#include "platform/ui.h"

#include <QString>
#include <QStringList>

#include <deque>
#include <functional>

class QWidget;

// The Ui service the scenes run under: a modal window is shown (offscreen)
// until the scene has done with it; what it would ask the user gets no
// answer, which the scene counts as a problem.
class GuideUi : public Ui {
public:
    // What a scene does while the program shows a window modally: `window`
    // is the shown window's object name (a different window is a problem);
    // `act` may choose tabs, select rows, take pictures and open further
    // windows through the window's own buttons. The window is then closed
    // as by its close box.
    struct Visit {
        QString window;
        std::function<void(QWidget&)> act;
    };
    std::deque<Visit> visits;
    // Texts of pop-up menu items to pick, in order.
    std::deque<QString> menuPicks;

    // Called for each window the program shows modally, when it is up.
    std::function<void(QWidget&)> onShown;
    // Called for each picture a scene takes: the window and the file name.
    std::function<void(QWidget&, const QString&)> onPicture;

    // Whatever went otherwise than the scenes expect.
    QStringList problems;

    // Takes a picture of the window as it is now, its texts showing the
    // user's home folder as kGuideShownHome (the scenes run in a temporary
    // home whose name would mean nothing to a reader).
    void Picture(QWidget& window, const QString& name);

    void ShowMessage(const QString& text) override;
    int AskYesNoCancel(const QString& text, const QString& caption) override;
    QString GetOpenFileName(const FileDialogOptions& options) override;
    QStringList GetOpenFileNames(const FileDialogOptions& options) override;
    QString GetSaveFileName(const FileDialogOptions& options) override;
    QString GetExistingDirectory(const FileDialogOptions& options) override;
    int RunModal(QWidget* window) override;
    QAction* PopupMenu(QMenu* menu, const QPoint& globalPos) override;

private:
    // A file or folder dialog no scene answers: a problem, and no choice.
    QStringList Unanswered(const QString& dialog, const FileDialogOptions& options);
};

// The home folder the guide's pictures show: the sample archive's owner's.
inline const QString kGuideShownHome = QStringLiteral("/home/jan");

// Calls `visit` with each text the window shows in its line edits, labels,
// combo boxes, list, table and tree items, and with a function that
// replaces that text (without signals: no handler of the program runs).
void VisitShownTexts(
    QWidget& window,
    const std::function<void(const QString& text, const std::function<void(const QString&)>& set)>& visit);

// Runs every scene. The program's instances must exist (CreateProgramInstances)
// with `guide` installed as the Ui service, and HOME and the XDG folders must
// point into an empty private folder: the sample archive, its settings file
// and the sample documents' source files are made there. `templateDatabase`
// is the program's empty archive (baza.temp).
void RunGuideScenes(GuideUi& guide, const QString& templateDatabase);
