/*
 * Builds a parented QToolButton with autoRaise set, so it draws flat until hovered, with the given
 * text and style.
 */
#include "windows/controls/flat_button.h"

#include <QToolButton>

QToolButton* NewFlatButton(const QString& name, const QString& caption, QWidget* parent, Qt::ToolButtonStyle style) {
    auto* button = new QToolButton(parent);
    button->setObjectName(name);
    button->setText(caption);
    button->setAutoRaise(true);
    button->setToolButtonStyle(style);
    return button;
}
