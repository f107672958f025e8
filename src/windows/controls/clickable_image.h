#pragma once

#include <QLabel>

class QMouseEvent;

// A picture that answers a click: the pointer turns into a hand over it and
// a left-button press released over the picture emits Clicked. The control
// takes the size of its picture. The owner tells its images apart by their
// "Tag" property.
class ClickableImage : public QLabel {
    Q_OBJECT
public:
    ClickableImage(const QString& objectName, int tag, QWidget* parent = nullptr);

    // Shows the picture and sizes the control to it.
    void SetPicture(const QPixmap& picture);

signals:
    void Clicked();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    bool Pressed = false;
};
