#pragma once

#include "windows/controls/modal_dialog.h"

#include <QString>

class PaintBox;
class QFrame;
class QGroupBox;
class QLabel;
class QPushButton;
class QToolButton;
class ScanAcquireDialog;

// "Skanowanie dokumentu": brings one page from a scanner into the archive.
// "Rozpocznij skanowanie" runs the acquisition step (ScanAcquireDialog) into
// RawScanPath and re-encodes the page as a JPEG, ImagePath, shown in the
// preview; the five rotation buttons turn or mirror it any number of times;
// "Dołącz do dokumentu" hands it over.
//
// The caller's protocol: Reset(), a modal run, then, on a result of 1, it
// copies the file named by ImagePath (a JPEG in the temporary folder, which
// the dialog never deletes). Every file the dialog makes is gTempFolder + a
// new GUID + ".jpeg"; a rotation deletes the file it turned, and the files of
// earlier scans stay in the temporary folder.
class TFormSkanuj : public ModalDialog {
    Q_OBJECT
public:
    explicit TFormSkanuj(QWidget* parent = nullptr);

    // Back to the state of no scan: rotation group and "Dołącz do dokumentu"
    // hidden, RawScanPath and ImagePath empty.
    void Reset();

    // "Rozpocznij skanowanie". When the scanner service does not start or
    // no scanner is found, the message "Nie można rozpocząć skanowania."
    // (catalogue key "Nie można utworzyć obiektu [WiaDeviceManager]") says
    // which, with SANE's reason when it gave one.
    void Button3Click();
    // The five rotation buttons; the mode is the pressed button's Tag (see
    // RotateImageToJpeg). A rotation that fails changes nothing, silently.
    void SpeedButton1Click(QObject* sender);
    // "Dołącz do dokumentu": 1 when the file ImagePath exists, else 2.
    void SpeedButtonZatwierdzClick();
    void PaintBoxGlowneZdjeciePaint();

    QString RawScanPath;  // the acquisition step's file
    QString ImagePath;    // the JPEG shown and offered to the caller

    // Controls.
    QGroupBox* AdvGroupBox1 = nullptr;
    QFrame* AdvPanelZdjecie = nullptr;
    QWidget* AdvPanel7 = nullptr;
    PaintBox* PaintBoxGlowneZdjecie = nullptr;
    QPushButton* Button3 = nullptr;
    QGroupBox* AdvGroupBoxObrot = nullptr;
    QToolButton* SpeedButton1 = nullptr;
    QToolButton* SpeedButton2 = nullptr;
    QToolButton* SpeedButton3 = nullptr;
    QToolButton* SpeedButton4 = nullptr;
    QToolButton* SpeedButton5 = nullptr;
    QToolButton* SpeedButtonZatwierdz = nullptr;
    QPushButton* Button1 = nullptr;
    // Kept hidden, as the layout has them: they receive their texts when the
    // language changes.
    QLabel* Label1 = nullptr;
    QLabel* LabelInfo = nullptr;
    QLabel* Label2 = nullptr;
    QPushButton* ButtonStart = nullptr;
    QPushButton* ButtonPrzerwij = nullptr;
    QPushButton* Button2 = nullptr;

    // The acquisition step, shown by Button3Click.
    ScanAcquireDialog* AcquireDialog = nullptr;

private:
    // Shows `text`, followed by `reason` after an empty line when there is
    // one.
    static void ShowScanMessage(const QString& text, const QString& reason);
};

extern TFormSkanuj* FormSkanuj;
