#pragma once

class PaintBox;
class QFrame;
class QWidget;

// The frame an image preview is shown in (the scan and PDF windows): a grey
// panel "AdvPanelZdjecie" (colour 13619151, RGB 207, 207, 207) with a
// border of 4 pixels around a white panel "AdvPanel7" that the paint box
// "PaintBoxGlowneZdjecie" fills. The window sizes the frame and draws the
// box.
struct PreviewFrame {
    QFrame* Frame = nullptr;
    QWidget* Inner = nullptr;
    PaintBox* Box = nullptr;
};

PreviewFrame NewPreviewFrame(QWidget* parent);
