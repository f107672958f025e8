/*
 * Edits a file's display name and date and shows its full path in a show-only field. SetFileInfo
 * fills the three fields and also sets FileName and FileDate to the given values, so after
 * "Zamknij" they still hold what was passed in. "Zapisz" copies the two editable fields into them
 * and closes with kModalConfirm. Neither field is checked, so the date is kept as free text.
 */
#include "windows/form_plik_info.h"

#include "output/image_drawing.h"
#include "platform/ui.h"
#include "windows/controls/labelled_edit.h"
#include "windows/handler_guard.h"
#include "windows/record_dialog_parts.h"

#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

TFormPlikInfo* FormPlikInfo = nullptr;

namespace {
constexpr quint32 kReadOnlyBackground = 16053492;  // RGB (244, 244, 244)
}

TFormPlikInfo::TFormPlikInfo(QWidget* parent) : ModalDialog(parent) {
    setObjectName(QStringLiteral("FormPlikInfo"));
    setWindowTitle(QStringLiteral("Dane pliku"));
    SetClientSize(579, 169);

    AdvEditNazwa = NewRecordEdit(QStringLiteral("AdvEditNazwa"), QStringLiteral("Nazwa"), this);
    AdvEditData = NewRecordEdit(QStringLiteral("AdvEditData"), QStringLiteral("Data"), this);
    AdvEditPlik = new LabelledEdit(QStringLiteral("AdvEditPlik"), QStringLiteral("Plik"), this);
    AdvEditPlik->SetShowOnly();
    QPalette grey = AdvEditPlik->palette();
    // Alpha 255 makes the greyed base fully opaque, so the path field looks different from the two
    // editable ones.
    grey.setColor(QPalette::Base, QColor::fromRgba(ColorToArgb(kReadOnlyBackground, 255)));
    AdvEditPlik->setPalette(grey);

    auto* grid = new QGridLayout;
    int row = 0;
    for (LabelledEdit* edit : {AdvEditNazwa, AdvEditData, AdvEditPlik}) {
        grid->addWidget(edit->EditLabel(), row, 0);
        grid->addWidget(edit, row++, 1);
    }
    QBoxLayout* buttons = NewSaveCloseRow(this, Button1, Button2);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addStretch();
    layout->addLayout(buttons);

    ConnectHandler(Button1, &QPushButton::clicked, this, &TFormPlikInfo::Button1Click);
    ConnectHandler(Button2, &QPushButton::clicked, this, &TFormPlikInfo::reject);
}

void TFormPlikInfo::SetFileInfo(const QString& dateText, const QString& displayName, const QString& fullPath) {
    AdvEditNazwa->setText(displayName);
    AdvEditData->setText(dateText);
    AdvEditPlik->setText(fullPath);
    // Set here so a caller reading these after a rejected dialog gets the originals rather than
    // stale values from an earlier run.
    FileName = displayName;
    FileDate = dateText;
}

void TFormPlikInfo::Button1Click() {
    // The path is not read back; only the name and date can change.
    FileName = AdvEditNazwa->text();
    FileDate = AdvEditData->text();
    done(kModalConfirm);
}
