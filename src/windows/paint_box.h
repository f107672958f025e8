#pragma once

#include <QWidget>

class QPainter;

// A plain drawing surface: it draws nothing itself. Its owner connects
// `paint` and draws on Canvas() from there; `mouseDown` reports a press with
// its button, the keys held and the point in the box's own coordinates.
class PaintBox : public QWidget {
    Q_OBJECT
public:
    explicit PaintBox(const QString& objectName, QWidget* parent = nullptr);

    // The painter on the box while `paint` is being handled; null otherwise.
    QPainter* Canvas() const { return Painter; }

signals:
    void paint();
    void mouseDown(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, const QPoint& point);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    QPainter* Painter = nullptr;
};
