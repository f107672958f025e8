#pragma once

#include "windows/controls/modal_dialog.h"

class QLabel;
class QPushButton;

// The about box: the program's name and purpose, the maker's web page.
class TFormOProgramie : public ModalDialog {
    Q_OBJECT
public:
    explicit TFormOProgramie(QWidget* parent = nullptr);

    // Caption: the program's name, " v." and gProgramVersion.
    void FormActivate() override;

    QLabel* HTMLabel1 = nullptr;
    QLabel* Image1 = nullptr;
    QPushButton* Button1 = nullptr;
};

// The one about box of the run (created by the program's bootstrap).
extern TFormOProgramie* FormOProgramie;
