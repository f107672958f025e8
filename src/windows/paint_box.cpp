/*
 * Runs the box's OnPaint handler, when one is set, on each paint event.
 */
#include "windows/paint_box.h"

PaintBox::PaintBox(const QString& objectName, QWidget* parent) : QWidget(parent) {
    setObjectName(objectName);
}

void PaintBox::paintEvent(QPaintEvent*) {
    if (OnPaint) OnPaint();
}
