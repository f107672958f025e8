#include "windows/controls/drop_down_combo_box.h"

#include "windows/handler_guard.h"

DropDownComboBox::DropDownComboBox(const QString& objectName, QWidget* parent) : QComboBox(parent) {
    setObjectName(objectName);
}

void DropDownComboBox::showPopup() {
    if (OnDropDown) RunHandler(OnDropDown);
    QComboBox::showPopup();
}
