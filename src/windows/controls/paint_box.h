#pragma once

#include <QWidget>

#include <functional>
#include <memory>

class QPainter;

// A plain drawing surface: whatever is drawn on it is drawn by its owner while
// the box paints, either in the OnPaint handler (which may open a QPainter on
// the box itself) or in a slot of `paint`, which draws on Canvas(). One paint
// uses one of the two ways. `mouseDown` reports a press with its button, the
// keys held and the point in the box's own coordinates.
class PaintBox : public QWidget {
    Q_OBJECT
public:
    explicit PaintBox(const QString& objectName, QWidget* parent = nullptr);
    ~PaintBox() override;

    std::function<void()> OnPaint;

    // A painter on the box while `paint` is being handled (opened on first
    // use); null outside painting.
    QPainter* Canvas();

signals:
    void paint();
    void mouseDown(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, const QPoint& point);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    bool Painting = false;
    std::unique_ptr<QPainter> Painter;
};
