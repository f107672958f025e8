/*
 * A QLineEdit that creates its own caption QLabel and keeps the label in step with it: setVisible
 * passes on visibility, and changeEvent passes on the enabled state.
 */
#include "windows/controls/labelled_edit.h"

#include <QEvent>
#include <QLabel>
#include <QRegularExpressionValidator>

LabelledEdit::LabelledEdit(const QString& objectName, const QString& labelText, QWidget* parent) : QLineEdit(parent) {
    setObjectName(objectName);
    // Owned by the edit until a layout gives it its place (and its parent).
    Label = new QLabel(labelText, parent ? parent : this);
    Label->setObjectName(objectName + QStringLiteral("Label"));
    Label->setBuddy(this);
}

void LabelledEdit::SetDigitsOnly() {
    // The validator is parented to the edit, so it goes with the edit. The pattern [0-9]* also
    // accepts an empty text.
    setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), this));
}

void LabelledEdit::SetShowOnly() {
    setReadOnly(true);
    setFocusPolicy(Qt::ClickFocus);
}

int LabelledEdit::IntValue() const {
    bool ok = false;
    const int value = text().toInt(&ok);
    // An empty text, or a number beyond int range, fails toInt and gives 0.
    return ok ? value : 0;
}

void LabelledEdit::SetIntValue(int value) {
    setText(QString::number(value));
}

void LabelledEdit::setVisible(bool visible) {
    QLineEdit::setVisible(visible);
    // While the label is still the edit's child, it follows the edit by itself. Visibility is
    // passed on only once a layout has given the label another parent.
    if (Label->parentWidget() != this) Label->setVisible(visible);
}

void LabelledEdit::changeEvent(QEvent* event) {
    if (event->type() == QEvent::EnabledChange) Label->setEnabled(isEnabled());
    QLineEdit::changeEvent(event);
}
