/*
 * Builds the preview's nested widgets, which belong to parent through Qt's parent chain; the
 * returned struct only points at them. The inner widget's layout has no margins, so the paint box
 * covers it. The frame's layout has 4-pixel margins, which show as the grey border.
 */
#include "windows/controls/preview_frame.h"

#include "output/image_drawing.h"
#include "windows/controls/paint_box.h"

#include <QColor>
#include <QFrame>
#include <QVBoxLayout>

namespace {
constexpr quint32 kFrameColour = 13619151;  // RGB (207, 207, 207)
}

PreviewFrame NewPreviewFrame(QWidget* parent) {
    PreviewFrame preview;
    preview.Frame = new QFrame(parent);
    preview.Frame->setObjectName(QStringLiteral("AdvPanelZdjecie"));
    // The selector names the frame by object name, so the grey background applies to the frame
    // alone and does not cascade to its child widgets.
    preview.Frame->setStyleSheet(QStringLiteral("#AdvPanelZdjecie { background: %1; }")
                                     .arg(QColor::fromRgba(ColorToArgb(kFrameColour, 255)).name()));
    preview.Inner = new QWidget(preview.Frame);
    preview.Inner->setObjectName(QStringLiteral("AdvPanel7"));
    preview.Inner->setStyleSheet(QStringLiteral("#AdvPanel7 { background: white; }"));
    preview.Box = new PaintBox(QStringLiteral("PaintBoxGlowneZdjecie"), preview.Inner);
    auto* inner = new QVBoxLayout(preview.Inner);
    inner->setContentsMargins(0, 0, 0, 0);
    inner->addWidget(preview.Box);
    auto* frame = new QVBoxLayout(preview.Frame);
    frame->setContentsMargins(4, 4, 4, 4);
    frame->addWidget(preview.Inner);
    return preview;
}
