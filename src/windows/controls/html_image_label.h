#pragma once

#include <QLabel>
#include <QPixmap>
#include <QVector>

// A label showing a short HTML text whose pictures come from the
// label's own image list: <IMG src="idx:N"> shows image N. A click on an
// anchor emits AnchorClick with the anchor's href.
class HtmlImageLabel : public QLabel {
    Q_OBJECT
public:
    explicit HtmlImageLabel(QWidget* parent = nullptr);

    void SetImages(QVector<QPixmap> images);

    // The HTML as the program wrote it (with "idx:N" picture sources).
    QString HTMLText() const { return Html; }
    void SetHTMLText(const QString& html);

signals:
    void AnchorClick(const QString& href);

private:
    QString Html;
    QVector<QPixmap> Images;
};
