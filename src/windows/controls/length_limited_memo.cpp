/*
 * Limits only what the user types or pastes. Room() counts the characters the current text leaves
 * free, treating the selection as already gone because typing or pasting replaces it. Key presses
 * and pastes are checked against that count.
 */
#include "windows/controls/length_limited_memo.h"

#include <QKeyEvent>
#include <QMimeData>
#include <QTextCursor>

LengthLimitedMemo::LengthLimitedMemo(const QString& objectName, int maxLength, QWidget* parent)
    : QPlainTextEdit(parent), Limit(maxLength) {
    setObjectName(objectName);
    setTabChangesFocus(true);
}

qsizetype LengthLimitedMemo::Room() const {
    const QTextCursor cursor = textCursor();
    const qsizetype selected = cursor.selectionEnd() - cursor.selectionStart();
    // The selection is subtracted because the insertion replaces it. Example: with a limit of 200,
    // 190 characters and 5 of them selected, the room is 200 - 185 = 15.
    return Limit - (toPlainText().size() - selected);
}

void LengthLimitedMemo::keyPressEvent(QKeyEvent* event) {
    const QString typed = event->text();
    // Control keys give empty or non-printable text and pass through. Enter gives "\r" and counts
    // as one character.
    const bool inserts = !typed.isEmpty() && (typed.at(0).isPrint() || typed == QStringLiteral("\r"));
    if (inserts && Room() < typed.size()) {
        event->accept();
        return;
    }
    QPlainTextEdit::keyPressEvent(event);
}

void LengthLimitedMemo::insertFromMimeData(const QMimeData* source) {
    if (!source->hasText()) return;
    const qsizetype room = Room();
    if (room <= 0) return;
    // A paste longer than the room keeps only its start. With room 3, "abcdef" inserts "abc".
    textCursor().insertText(source->text().left(room));
}
