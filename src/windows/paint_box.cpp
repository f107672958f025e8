#include "windows/paint_box.h"

#include <QMouseEvent>
#include <QPainter>

PaintBox::PaintBox(const QString& objectName, QWidget* parent) : QWidget(parent) {
    setObjectName(objectName);
}

void PaintBox::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    Painter = &painter;
    struct Reset {
        QPainter*& painter;
        ~Reset() { painter = nullptr; }
    } reset{Painter};
    emit paint();
}

void PaintBox::mousePressEvent(QMouseEvent* event) {
    emit mouseDown(event->button(), event->modifiers(), event->position().toPoint());
}
