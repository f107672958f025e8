/*
 * A QLabel that emits Clicked for a left click. The press records Pressed, and the release fires
 * only if Pressed is still set and the pointer is inside the control.
 */
#include "windows/controls/clickable_image.h"

#include <QMouseEvent>

ClickableImage::ClickableImage(const QString& objectName, int tag, QWidget* parent) : QLabel(parent) {
    setObjectName(objectName);
    setProperty("Tag", tag);
    setCursor(Qt::PointingHandCursor);
}

void ClickableImage::SetPicture(const QPixmap& picture) {
    setPixmap(picture);
    // deviceIndependentSize divides by the pixmap's device pixel ratio, so a high-DPI picture is
    // not sized at its raw pixel count.
    setFixedSize(picture.deviceIndependentSize().toSize());
}

void ClickableImage::mousePressEvent(QMouseEvent* event) {
    Pressed = event->button() == Qt::LeftButton;
    event->accept();
}

void ClickableImage::mouseReleaseEvent(QMouseEvent* event) {
    const bool click = Pressed && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint());
    Pressed = false;
    event->accept();
    if (click) emit Clicked();
}
