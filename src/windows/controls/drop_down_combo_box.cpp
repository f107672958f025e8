#include "windows/controls/drop_down_combo_box.h"

#include "windows/handler_guard.h"

#include <QStyleOptionComboBox>
#include <QStylePainter>

DropDownComboBox::DropDownComboBox(const QString& objectName, QWidget* parent) : QComboBox(parent) {
    setObjectName(objectName);
}

void DropDownComboBox::showPopup() {
    if (OnDropDown) RunHandler(OnDropDown);
    QComboBox::showPopup();
}

void DropDownComboBox::paintEvent(QPaintEvent* event) {
    if (isEditable()) return QComboBox::paintEvent(event);
    QStylePainter painter(this);
    painter.setPen(palette().color(QPalette::Text));
    QStyleOptionComboBox option;
    initStyleOption(&option);
    // The frame and arrow of an editable combo box, then the current text in
    // the colour of an edit's text.
    option.editable = true;
    painter.drawComplexControl(QStyle::CC_ComboBox, option);
    option.editable = false;
    option.palette.setColor(QPalette::ButtonText, option.palette.color(QPalette::Text));
    painter.drawControl(QStyle::CE_ComboBoxLabel, option);
}
