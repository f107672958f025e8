/*
 * Draws the program's small pictures, its logo and two language flags with QPainter at run time,
 * so no image files are needed. Each 16 x 16 picture has its own drawing function, kDrawings lists
 * them in index order, and drawPicture renders one onto a transparent image. The first call of
 * ProgramImage or ProgramIcon builds a PictureStore that draws them all at once and keeps pixmaps
 * and icons while the application object lives. InstallProgramImageProvider makes the same pixmaps
 * reachable from rich text by the name idx:N.
 */
#include "windows/program_images.h"

#include <QCoreApplication>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QPolygonF>
#include <QTextDocument>
#include <QUrl>
#include <QtMath>

#include <array>

namespace {

using Draw = void (*)(QPainter&);

// Shared by the three triangle pictures; with no pen the edge is only the antialiased fill, so the
// triangle keeps the exact size of its points.
void fillTriangle(QPainter& p, const QColor& colour, QPointF a, QPointF b, QPointF c) {
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    p.drawPolygon(QPolygonF({a, b, c}));
}

void smallBlackTriangleDown(QPainter& p) {
    fillTriangle(p, Qt::black, {4, 6}, {12, 6}, {8, 11});
}

// Three sheets stacked back to front, each shifted 1 px right and 2 px down: i = 0 sits at (3.5,
// 1.5), i = 2 at (5.5, 5.5) and is the white front one. The tray drawn last covers their lower
// ends. The .5 coordinates put the 1 px pen on pixel centres so outlines stay sharp.
void documentTray(QPainter& p) {
    p.setPen(QPen(QColor(90, 90, 90), 1));
    for (int i = 0; i < 3; ++i) {
        p.setBrush(i == 2 ? Qt::white : QColor(235, 235, 235));
        p.drawRect(QRectF(3.5 + i, 1.5 + 2 * i, 9, 8));
    }
    p.setBrush(QColor(70, 120, 190));
    QPolygonF tray({{1.5, 9.5}, {4.5, 9.5}, {5.5, 11.5}, {10.5, 11.5}, {11.5, 9.5}, {14.5, 9.5}, {14.5, 14.5}, {1.5, 14.5}});
    p.setPen(QPen(QColor(30, 60, 120), 1));
    p.drawPolygon(tray);
}

void yellowSun(QPainter& p) {
    p.setPen(QPen(QColor(235, 160, 0), 1.5, Qt::SolidLine, Qt::RoundCap));
    // Eight rays, one every 45 degrees (i * pi / 4), each from radius 5 to 7.2 around (8, 8); the
    // disc of radius 3.8 drawn after them leaves a gap before the rays begin.
    for (int i = 0; i < 8; ++i) {
        const double angle = i * M_PI / 4;
        p.drawLine(QPointF(8 + 5 * qCos(angle), 8 + 5 * qSin(angle)), QPointF(8 + 7.2 * qCos(angle), 8 + 7.2 * qSin(angle)));
    }
    p.setPen(QPen(QColor(235, 160, 0), 1));
    p.setBrush(QColor(255, 215, 0));
    p.drawEllipse(QPointF(8, 8), 3.8, 3.8);
}

void greenPlus(QPainter& p) {
    p.setPen(QPen(QColor(20, 110, 20), 1));
    p.setBrush(QColor(60, 170, 60));
    QPainterPath plus;
    plus.addRect(6, 2, 4, 12);
    plus.addRect(2, 6, 12, 4);
    // The two bars overlap in the centre square; simplified() merges them into one outline so the
    // pen draws no lines across the middle.
    p.drawPath(plus.simplified());
}

void categoryShapes(QPainter& p) {
    p.setPen(QPen(QColor(60, 60, 60), 0.8));
    p.setBrush(QColor(220, 40, 40));
    p.drawRect(QRectF(1.5, 1.5, 7, 7));
    p.setBrush(QColor(250, 210, 30));
    p.drawEllipse(QRectF(7.5, 3.5, 7, 7));
    p.setBrush(QColor(40, 90, 220));
    p.drawPolygon(QPolygonF({{2, 15}, {6, 8.5}, {10, 15}}));
}

void redExclamation(QPainter& p) {
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(210, 20, 20));
    p.drawPolygon(QPolygonF({{6, 1}, {10, 1}, {9, 10}, {7, 10}}));
    p.drawEllipse(QPointF(8, 13.2), 1.8, 1.8);
}

void calendarLeaf(QPainter& p) {
    p.setPen(QPen(QColor(90, 90, 90), 1));
    p.setBrush(Qt::white);
    p.drawRect(QRectF(1.5, 2.5, 13, 12));
    p.setBrush(QColor(200, 40, 40));
    p.drawRect(QRectF(1.5, 2.5, 13, 3.5));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(120, 120, 120));
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 4; ++col) p.drawRect(QRectF(3 + 3 * col, 7.5 + 2.3 * row, 1.6, 1.4));
    p.setPen(QPen(QColor(60, 60, 60), 1.2));
    p.drawLine(QPointF(4.5, 1), QPointF(4.5, 4));
    p.drawLine(QPointF(11.5, 1), QPointF(11.5, 4));
}

// The outline has teeth * 4 points spaced evenly round the circle; in each group of four, points 0
// and 1 lie on the full radius (a tooth) and points 2 and 3 on 0.72 of it (a gap). For 8 teeth
// that is 32 points 11.25 degrees apart. The small circle added afterwards is left unfilled under
// the odd-even rule, which makes the hole.
void gear(QPainter& p, QPointF centre, double radius, int teeth) {
    QPainterPath path;
    const int steps = teeth * 4;
    for (int i = 0; i < steps; ++i) {
        const double angle = i * 2 * M_PI / steps;
        const double r = (i % 4 < 2) ? radius : radius * 0.72;
        const QPointF point(centre.x() + r * qCos(angle), centre.y() + r * qSin(angle));
        if (i == 0)
            path.moveTo(point);
        else
            path.lineTo(point);
    }
    path.closeSubpath();
    path.addEllipse(centre, radius * 0.3, radius * 0.3);
    path.setFillRule(Qt::OddEvenFill);
    p.setPen(QPen(QColor(70, 70, 70), 0.8));
    p.setBrush(QColor(160, 160, 160));
    p.drawPath(path);
}

void greyGears(QPainter& p) {
    gear(p, {6, 6}, 5.5, 8);
    gear(p, {11.5, 11.5}, 4, 6);
}

void walkingFigure(QPainter& p) {
    const QColor colour(40, 80, 160);
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    p.drawEllipse(QPointF(9, 2.5), 2, 2);
    p.setPen(QPen(colour, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawLine(QPointF(8.5, 5.5), QPointF(7.5, 10));         // body
    p.drawPolyline(QPolygonF({{7.5, 10}, {10, 12}, {10.5, 15}}));  // front leg
    p.drawPolyline(QPolygonF({{7.5, 10}, {6, 12.5}, {3.5, 14}}));  // back leg
    p.drawPolyline(QPolygonF({{8.3, 6.5}, {11, 8}, {12.5, 7}}));   // front arm
    p.drawPolyline(QPolygonF({{8.3, 6.5}, {5.5, 8}, {4.5, 10}}));  // back arm
}

void pencil(QPainter& p) {
    p.setPen(QPen(QColor(80, 60, 20), 0.8));
    p.setBrush(QColor(245, 190, 40));
    p.drawPolygon(QPolygonF({{11, 1.5}, {14.5, 5}, {5.5, 14}, {2, 10.5}}));
    p.setBrush(QColor(240, 210, 170));
    p.drawPolygon(QPolygonF({{2, 10.5}, {5.5, 14}, {1, 15}}));
    p.setBrush(QColor(230, 120, 140));
    p.drawPolygon(QPolygonF({{11, 1.5}, {14.5, 5}, {15.5, 4}, {12, 0.5}}));
}

void writtenPage(QPainter& p) {
    p.setPen(QPen(QColor(100, 100, 100), 1));
    p.setBrush(Qt::white);
    p.drawPolygon(QPolygonF({{3.5, 1.5}, {10, 1.5}, {12.5, 4}, {12.5, 14.5}, {3.5, 14.5}}));
    p.setPen(QPen(QColor(70, 110, 180), 1));
    for (int line = 0; line < 4; ++line) p.drawLine(QPointF(5, 5.5 + 2.2 * line), QPointF(11, 5.5 + 2.2 * line));
}

void blueMagnifier(QPainter& p) {
    p.setPen(QPen(QColor(30, 80, 170), 2));
    p.setBrush(QColor(200, 225, 250));
    p.drawEllipse(QPointF(6.5, 6.5), 4.2, 4.2);
    p.setPen(QPen(QColor(30, 80, 170), 3, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(10, 10), QPointF(14, 14));
}

void redCross(QPainter& p) {
    p.setPen(QPen(QColor(210, 30, 30), 2.6, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(3.5, 3.5), QPointF(12.5, 12.5));
    p.drawLine(QPointF(12.5, 3.5), QPointF(3.5, 12.5));
}

// Mirror of greyTriangleDown about y 8, with the same size and colour, so the two sort arrows
// differ only in direction.
void greyTriangleUp(QPainter& p) {
    fillTriangle(p, QColor(128, 128, 128), {3, 11}, {13, 11}, {8, 5});
}

void greyTriangleDown(QPainter& p) {
    fillTriangle(p, QColor(128, 128, 128), {3, 5}, {13, 5}, {8, 11});
}

void scanner(QPainter& p) {
    p.setPen(QPen(QColor(60, 60, 60), 1));
    p.setBrush(QColor(190, 190, 200));
    p.drawRoundedRect(QRectF(1.5, 7.5, 13, 6), 1.5, 1.5);
    p.setBrush(QColor(120, 170, 230));
    p.drawRect(QRectF(3.5, 4.5, 9, 3));
    p.setPen(QPen(QColor(40, 200, 60), 1));
    p.drawLine(QPointF(3, 11), QPointF(6, 11));
}

// Starts from the written page and covers its lower left with a label from (1, 9) to (11, 15),
// which reaches past the page's left edge at x 3.5.
void pdfPage(QPainter& p) {
    writtenPage(p);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(200, 20, 20));
    p.drawRect(QRectF(1, 9, 10, 6));
    p.setPen(Qt::white);
    QFont font = p.font();
    font.setPixelSize(5);
    font.setBold(true);
    p.setFont(font);
    p.drawText(QRectF(1, 9, 10, 6), Qt::AlignCenter, QStringLiteral("PDF"));
}

void photograph(QPainter& p) {
    p.setPen(QPen(QColor(90, 90, 90), 1));
    p.setBrush(QColor(150, 200, 250));
    p.drawRect(QRectF(1.5, 3.5, 13, 10));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(60, 150, 60));
    p.drawPolygon(QPolygonF({{2, 13}, {6.5, 7}, {10, 11}, {11.5, 9.5}, {14, 13}}));
    p.setBrush(QColor(255, 215, 0));
    p.drawEllipse(QPointF(11.5, 6.5), 1.5, 1.5);
}

void questionWithBrace(QPainter& p) {
    p.setPen(QPen(QColor(40, 80, 200), 1.4));
    p.setBrush(Qt::NoBrush);
    QPainterPath brace;
    brace.moveTo(5, 1.5);
    brace.cubicTo(2.5, 1.5, 4, 7.5, 1.5, 8);
    brace.cubicTo(4, 8.5, 2.5, 14.5, 5, 14.5);
    p.drawPath(brace);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(210, 30, 30));
    QFont font = p.font();
    font.setPixelSize(14);
    font.setBold(true);
    p.setFont(font);
    p.setPen(QColor(210, 30, 30));
    p.drawText(QRectF(5, 0, 11, 16), Qt::AlignCenter, QStringLiteral("?"));
}

// Array position is the picture index, so entries must stay in the header's index order, one per
// index; with kProgramImageCount as the size, an extra entry does not compile and a missing one
// leaves a null pointer.
constexpr std::array<Draw, kProgramImageCount> kDrawings = {
    smallBlackTriangleDown, documentTray, yellowSun,      greenPlus,     categoryShapes,
    redExclamation,         calendarLeaf, greyGears,      walkingFigure, pencil,
    writtenPage,            blueMagnifier, redCross,      greyTriangleUp, greyTriangleDown,
    scanner,                questionWithBrace, pdfPage,   photograph,
};

// The premultiplied ARGB image filled with transparent pixels gives the clear background; the
// painter ends before conversion so every stroke is in the pixmap.
QPixmap drawPicture(Draw draw) {
    QImage image(16, 16, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    draw(painter);
    painter.end();
    return QPixmap::fromImage(image);
}

// Holds the drawn pictures; a child of the application object, so the
// pixmaps go before the application does.
class PictureStore : public QObject {
public:
    // Each icon wraps the pixmap of the same index, so ProgramIcon hands out copies of one stored
    // icon instead of converting a pixmap per call.
    explicit PictureStore(QObject* parent) : QObject(parent) {
        for (int i = 0; i < kProgramImageCount; ++i) {
            Pictures[i] = drawPicture(kDrawings[i]);
            Icons[i] = QIcon(Pictures[i]);
        }
    }
    std::array<QPixmap, kProgramImageCount> Pictures;
    // Shared by every node and button that shows the picture (a filter tree
    // has thousands of nodes).
    std::array<QIcon, kProgramImageCount> Icons;
    // Never drawn on: the empty pixmap that ProgramImage returns by reference for a bad index.
    QPixmap None;
};

// The QPointer turns null once the application object deletes the store, so a later call under a
// new application object draws a fresh store instead of using a deleted one.
PictureStore& store() {
    static QPointer<PictureStore> pictures;
    if (!pictures) pictures = new PictureStore(QCoreApplication::instance());
    return *pictures;
}

}  // namespace

// The store is built even for a bad index, so the returned reference to None points into a living
// object.
const QPixmap& ProgramImage(int index) {
    PictureStore& pictures = store();
    if (index < 0 || index >= kProgramImageCount) return pictures.None;
    return pictures.Pictures[index];
}

// A bad index returns before the store is built.
QIcon ProgramIcon(int index) {
    if (index < 0 || index >= kProgramImageCount) return QIcon();
    return store().Icons[index];
}

// Designed on a 48 x 48 grid and scaled to the requested size: for size 96 the factor is 2, so the
// folder's bottom edge at 44 lands at pixel 88. The folder polygon is drawn last and covers the
// pages' lower parts.
QPixmap ProgramLogo(int size) {
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(size / 48.0, size / 48.0);
    // A folder with two documents standing out of it.
    p.setPen(QPen(QColor(90, 90, 90), 1.5));
    p.setBrush(Qt::white);
    p.drawRect(QRectF(12, 4, 22, 28));
    p.drawRect(QRectF(18, 8, 22, 26));
    p.setPen(QPen(QColor(70, 110, 180), 1.5));
    for (int line = 0; line < 5; ++line) p.drawLine(QPointF(22, 14 + 3.5 * line), QPointF(36, 14 + 3.5 * line));
    p.setPen(QPen(QColor(150, 100, 10), 1.5));
    p.setBrush(QColor(245, 190, 60));
    p.drawPolygon(QPolygonF({{4, 22}, {18, 22}, {21, 26}, {44, 26}, {44, 44}, {4, 44}}));
    return QPixmap::fromImage(image);
}

QPixmap LanguageFlag(const QString& code) {
    constexpr int kWidth = 19;
    constexpr int kHeight = 13;
    QImage image(kWidth, kHeight, QImage::Format_RGB32);
    QPainter p(&image);
    if (code == QLatin1String("PL")) {
        // White over red, a thin grey edge so the white half shows on white.
        p.fillRect(0, 0, kWidth, kHeight / 2 + 1, Qt::white);
        // With kHeight 13 the white half takes 13 / 2 + 1 = 7 rows and the red half the remaining
        // 13 - 6 - 1 = 6 rows, starting at row 7.
        p.fillRect(0, kHeight / 2 + 1, kWidth, kHeight - kHeight / 2 - 1, QColor(220, 20, 60));
        p.setPen(QColor(160, 160, 160));
        p.drawRect(0, 0, kWidth - 1, kHeight - 1);
    } else if (code == QLatin1String("EN")) {
        // Blue field, the white and red diagonals, the white and red cross.
        const QColor blue(1, 33, 105);
        const QColor red(200, 16, 46);
        p.fillRect(0, 0, kWidth, kHeight, blue);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(Qt::white, 3));
        p.drawLine(QPointF(0, 0), QPointF(kWidth, kHeight));
        p.drawLine(QPointF(0, kHeight), QPointF(kWidth, 0));
        p.setPen(QPen(red, 1));
        p.drawLine(QPointF(0, 0), QPointF(kWidth, kHeight));
        p.drawLine(QPointF(0, kHeight), QPointF(kWidth, 0));
        // Antialiasing goes off so the cross lands on whole pixels: with width 19 the white
        // vertical band covers columns 7 to 11 and the red one 8 to 10; with height 13 the white
        // horizontal band covers rows 4 to 8 and the red one 5 to 7.
        p.setRenderHint(QPainter::Antialiasing, false);
        p.fillRect(kWidth / 2 - 2, 0, 5, kHeight, Qt::white);
        p.fillRect(0, kHeight / 2 - 2, kWidth, 5, Qt::white);
        p.fillRect(kWidth / 2 - 1, 0, 3, kHeight, red);
        p.fillRect(0, kHeight / 2 - 1, kWidth, 3, red);
    } else {
        return QPixmap();
    }
    p.end();
    return QPixmap::fromImage(image);
}

// The static flag makes later calls return at once, so the provider is never wrapped twice.
void InstallProgramImageProvider() {
    static bool installed = false;
    if (installed) return;
    installed = true;
    const QTextDocument::ResourceProvider before = QTextDocument::defaultResourceProvider();
    // The earlier provider is kept by value and gets every other name. Example: "IDX:12" passes
    // the prefix test in any letter case, mid(4) leaves "12", and ProgramImage(12) comes back as a
    // QVariant; "idx:19" or "idx:abc" go on to the earlier provider, or give an empty QVariant
    // when there was none.
    QTextDocument::setDefaultResourceProvider([before](const QUrl& url) -> QVariant {
        const QString name = url.toString();
        if (name.startsWith(QLatin1String("idx:"), Qt::CaseInsensitive)) {
            bool isNumber = false;
            const int index = name.mid(4).toInt(&isNumber);
            if (isNumber && index >= 0 && index < kProgramImageCount) return ProgramImage(index);
        }
        return before ? before(url) : QVariant();
    });
}
