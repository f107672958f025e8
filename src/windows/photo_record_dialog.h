#pragma once

#include "data/doc_file.h"
#include "windows/controls/modal_dialog.h"

class PaintBox;
class QFrame;
class QToolButton;
class QWidget;

// Base of the record dialogs that show a record's main photo (person and
// object): the photo box with its preview, "Wstaw / Zmień" and "Usuń", and
// PhotoFile, the working copy of the record's photo (only its stored name is
// used). The record's own photo file is never deleted here; a picture picked
// with "Wstaw / Zmień" is copied into the attachment folder at once and stays
// there whatever the dialog's outcome.
class PhotoRecordDialog : public ModalDialog {
    Q_OBJECT
public:
    // marginWithoutPhoto: the preview's margin when there is no photo (the
    // placeholder then fills the box up to it); with a photo it is 10.
    PhotoRecordDialog(int marginWithoutPhoto, QWidget* parent = nullptr);

    // "Wstaw / Zmień": picks a picture and copies it into the attachment
    // folder as the new photo; a cancelled pick changes nothing.
    void SpeedButton10Click();
    // "Usuń": forgets the photo (no file is deleted).
    void SpeedButtonUsunZdjecieClick();
    // Draws the photo, or the placeholder, into the preview box.
    void PaintBoxGlowneZdjeciePaint();

    P_DocFile PhotoFile;

    QFrame* AdvPanelZdjecie = nullptr;
    QWidget* AdvPanel7 = nullptr;
    PaintBox* PaintBoxGlowneZdjecie = nullptr;
    QToolButton* SpeedButton10 = nullptr;
    QToolButton* SpeedButtonUsunZdjecie = nullptr;

protected:
    // The photo box and its two buttons, for the derived dialog's layout.
    QWidget* PhotoColumn() const { return PhotoColumn_; }

    // Load step of the photo: the record's stored photo name into PhotoFile
    // (no copy), "Usuń" shown exactly when there is one.
    void LoadPhoto(const QString& storedName);

private:
    int MarginWithoutPhoto;
    QWidget* PhotoColumn_ = nullptr;
};
