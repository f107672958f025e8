/*
 * Recolours one record-window field by copying its palette, changing two roles and setting the
 * copy back.
 */
#include "windows/record_look.h"

#include "output/image_drawing.h"

#include <QApplication>
#include <QPalette>
#include <QWidget>

void ApplyRecordLook(QWidget* field) {
    QPalette palette = field->palette();
    const QColor background = QApplication::palette().color(QPalette::ToolTipBase);
    const QColor text = QColor::fromRgba(ColorToArgb(kRecordTextColour, 255));
    // Only the active and inactive groups change, so the disabled group keeps the field's own
    // colours.
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
        palette.setColor(group, QPalette::Base, background);
        palette.setColor(group, QPalette::Text, text);
    }
    field->setPalette(palette);
}
