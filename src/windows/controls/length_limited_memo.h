#pragma once

#include <QPlainTextEdit>

// A memo in which the user can type or paste at most MaxLength characters;
// text set by the program is taken whole. Tab and Shift+Tab leave it.
class LengthLimitedMemo : public QPlainTextEdit {
    Q_OBJECT
public:
    LengthLimitedMemo(const QString& objectName, int maxLength, QWidget* parent = nullptr);

    int MaxLength() const { return Limit; }

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void insertFromMimeData(const QMimeData* source) override;

private:
    // How many characters may still be inserted in place of the selection.
    qsizetype Room() const;

    int Limit = 0;
};
