#pragma once

#include <QWidget>

#include <functional>

// A plain drawing surface: whatever is drawn on it is drawn by its OnPaint
// handler, which runs inside the paint event (so the handler may open a
// QPainter on the box).
class PaintBox : public QWidget {
    Q_OBJECT
public:
    explicit PaintBox(const QString& objectName, QWidget* parent = nullptr);

    std::function<void()> OnPaint;

protected:
    void paintEvent(QPaintEvent* event) override;
};
