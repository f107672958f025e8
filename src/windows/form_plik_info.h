#pragma once

#include "windows/controls/modal_dialog.h"

class LabelledEdit;
class QPushButton;

// "Dane pliku": the display name and date text of one attached file, with
// its full path shown read-only. After a result of 1 the caller reads
// FileName and FileDate; nothing is validated.
class TFormPlikInfo : public ModalDialog {
    Q_OBJECT
public:
    explicit TFormPlikInfo(QWidget* parent = nullptr);

    void SetFileInfo(const QString& dateText, const QString& displayName, const QString& fullPath);
    // "Zapisz".
    void Button1Click();

    QString FileDate;
    QString FileName;

    LabelledEdit* AdvEditNazwa = nullptr;
    LabelledEdit* AdvEditData = nullptr;
    LabelledEdit* AdvEditPlik = nullptr;
    QPushButton* Button1 = nullptr;
    QPushButton* Button2 = nullptr;
};

extern TFormPlikInfo* FormPlikInfo;
