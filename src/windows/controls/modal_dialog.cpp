#include "windows/controls/modal_dialog.h"

#include "platform/ui.h"
#include "windows/controls/layout_tab_order.h"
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
    if (event->spontaneous()) return;
    const QList<QWidget*> tabStops = OrderTabsByLayout(this);
    if (QWidget* last = focusWidget()) last->clearFocus();
    RunHandler([this] { FormActivate(); });
    if (focusWidget()) return;
    if (QWidget* first = FirstField(tabStops)) first->setFocus(Qt::TabFocusReason);
}
