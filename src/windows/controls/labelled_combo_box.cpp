#include "windows/controls/labelled_combo_box.h"

#include <QLabel>
#include <QLineEdit>
#include <QSignalBlocker>

LabelledComboBox::LabelledComboBox(const QString& objectName, const QString& labelText, QWidget* parent)
    : DropDownComboBox(objectName, parent) {
    // Owned by the combo until a layout gives it its place (and its parent).
    Label = new QLabel(labelText, parent ? parent : this);
    Label->setObjectName(objectName + QStringLiteral("Label"));
    Label->setBuddy(this);
}

void LabelledComboBox::AssignItems(const QStringList& texts) {
    const QSignalBlocker blocker(this);
    QLineEdit* edit = lineEdit();
    const QString typed = edit ? edit->text() : QString();
    const int cursor = edit ? edit->cursorPosition() : 0;
    clear();
    addItems(texts);
    if (edit) {
        // The edit's own signals are blocked too: refilling is no change.
        const QSignalBlocker editBlocker(edit);
        setCurrentIndex(-1);
        edit->setText(typed);
        edit->setCursorPosition(cursor);
    }
}

void LabelledComboBox::setVisible(bool visible) {
    QComboBox::setVisible(visible);
    if (Label->parentWidget() != this) Label->setVisible(visible);
}
