/*
 * A rich-text label whose stored HTML keeps "idx:N" image sources. SetHTMLText stores the original
 * in Html and shows a copy in which each source becomes a PNG data URL of Images[N]. SetImages
 * rebuilds the shown text from Html, so the images and the text can be set in either order.
 */
#include "windows/controls/html_image_label.h"

#include "windows/handler_guard.h"

#include <QBuffer>
#include <QRegularExpression>

namespace {

// The picture as a data URL, which the label's rich text shows directly.
QString dataUrl(const QPixmap& pixmap) {
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    // The PNG is encoded into an in-memory buffer, not a file.
    pixmap.save(&buffer, "PNG");
    return QStringLiteral("data:image/png;base64,") + QString::fromLatin1(png.toBase64());
}

}  // namespace

HtmlImageLabel::HtmlImageLabel(QWidget* parent) : QLabel(parent) {
    setTextFormat(Qt::RichText);
    setTextInteractionFlags(Qt::LinksAccessibleByMouse);
    ConnectHandler(this, &QLabel::linkActivated, this, &HtmlImageLabel::AnchorClick);
}

void HtmlImageLabel::SetImages(QVector<QPixmap> images) {
    Images = std::move(images);
    SetHTMLText(Html);
}

void HtmlImageLabel::SetHTMLText(const QString& html) {
    Html = html;
    static const QRegularExpression source(QStringLiteral("src=\"idx:(\\d+)\""),
                                           QRegularExpression::CaseInsensitiveOption);
    QString shown;
    qsizetype last = 0;
    for (auto it = source.globalMatch(html); it.hasNext();) {
        const QRegularExpressionMatch match = it.next();
        const int index = match.captured(1).toInt();
        shown += html.mid(last, match.capturedStart() - last);
        // An index past the list, for example idx:3 with two images, leaves src empty instead of
        // reading out of range.
        shown +=
            QStringLiteral("src=\"") + (index < Images.size() ? dataUrl(Images[index]) : QString()) + QLatin1Char('"');
        last = match.capturedEnd();
    }
    // The text after the last match is copied unchanged; HTML with no match is shown exactly as
    // written.
    shown += html.mid(last);
    setText(shown);
}
