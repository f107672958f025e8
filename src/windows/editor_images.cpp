/*
 * Draws the document editor's two favourite-mark stars, a gold one and a grey outline. Both are 16
 * x 16 pixmaps, made once on the first call and then kept in a function-local static vector for
 * every later call.
 */
#include "windows/editor_images.h"

#include <QPainter>
#include <QPolygonF>
#include <QtMath>

namespace {

QPolygonF starShape() {
    QPolygonF star;
    for (int i = 0; i < 10; ++i) {
        const double radius = i % 2 == 0 ? 7.5 : 3.2;
        // Points alternate an outer radius of 7.5 and an inner one of 3.2, 36 degrees apart,
        // starting straight up at -π/2. Around the centre (8, 8.4), the top tip is at y 0.9 and
        // the two lower tips are near y 14.5.
        const double angle = -M_PI / 2 + i * M_PI / 5;
        star << QPointF(8 + radius * std::cos(angle), 8.4 + radius * std::sin(angle));
    }
    return star;
}

QPixmap star(const QColor& fill, const QColor& outline) {
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(outline, 1.0));
    painter.setBrush(fill);
    painter.drawPolygon(starShape());
    return pixmap;
}

}  // namespace

const QVector<QPixmap>& EditorImageList() {
    static const QVector<QPixmap> images{star(QColor(255, 196, 0), QColor(191, 128, 0)),
                                         star(Qt::transparent, QColor(150, 150, 150))};
    return images;
}
