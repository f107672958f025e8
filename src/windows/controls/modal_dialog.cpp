#include "windows/controls/modal_dialog.h"

#include "platform/ui.h"
#include "windows/handler_guard.h"

#include <QShowEvent>

ModalDialog::ModalDialog(QWidget* parent) : QDialog(parent) {}

void ModalDialog::reject() {
    done(kModalClose);
}

void ModalDialog::SetClientSize(int width, int height) {
    setFixedSize(width, height);
}

void ModalDialog::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // A window restored by the window manager gets a spontaneous show event;
    // only the program's own showing activates the dialog.
    if (!event->spontaneous()) RunHandler([this] { FormActivate(); });
}
