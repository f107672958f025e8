/*
 * Painting happens only inside paintEvent. paintEvent raises the Painting flag, runs OnPaint, then
 * emits paint. Canvas opens its QPainter lazily, and only while that flag is set.
 */
#include "windows/controls/paint_box.h"

#include "windows/handler_guard.h"

#include <QMouseEvent>
#include <QPainter>

PaintBox::PaintBox(const QString& objectName, QWidget* parent) : QWidget(parent) {
    setObjectName(objectName);
}

PaintBox::~PaintBox() = default;

QPainter* PaintBox::Canvas() {
    if (!Painting) return nullptr;
    if (!Painter) Painter = std::make_unique<QPainter>(this);
    return Painter.get();
}

void PaintBox::paintEvent(QPaintEvent*) {
    Painting = true;
    // The guard's destructor ends the painter and clears the flag even when a handler throws, so
    // Canvas returns null again afterwards.
    struct Finish {
        PaintBox& box;
        ~Finish() {
            box.Painter.reset();
            box.Painting = false;
        }
    } finish{*this};
    if (OnPaint) RunHandler(OnPaint);
    emit paint();
}

void PaintBox::mousePressEvent(QMouseEvent* event) {
    emit mouseDown(event->button(), event->modifiers(), event->position().toPoint());
}
