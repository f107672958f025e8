/*
 * Catches Ctrl+Tab and Ctrl+Shift+Tab in plain and rich text memos. Each key is swallowed and
 * resent without Ctrl, while the memo briefly lets Tab move the focus.
 */
#include "windows/memo_tab_keys.h"

#include "windows/handler_guard.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QTextEdit>

namespace {

// Sends the memo a plain Tab (or Shift+Tab) while it lets Tab move the focus.
template <class Memo>
void leave(Memo* memo, const QKeyEvent& key) {
    // Remembers whether the memo types tab characters, so that its setting is put back after the
    // resend.
    const bool keptTab = !memo->tabChangesFocus();
    memo->setTabChangesFocus(true);
    // Only Ctrl is dropped, so Ctrl+Shift+Tab arrives as Shift+Tab and moves the focus backwards.
    QKeyEvent plain(QEvent::KeyPress, key.key(), key.modifiers() & ~Qt::ControlModifier);
    QCoreApplication::sendEvent(memo, &plain);
    if (keptTab) memo->setTabChangesFocus(false);
}

}  // namespace

bool MemoTabKeys::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress) return false;
    const auto* key = static_cast<QKeyEvent*>(event);
    if ((key->key() != Qt::Key_Tab && key->key() != Qt::Key_Backtab) || !(key->modifiers() & Qt::ControlModifier))
        return false;
    if (auto* memo = qobject_cast<QPlainTextEdit*>(watched)) {
        RunHandler([memo, key] { leave(memo, *key); });
        // True keeps the original Ctrl key press from reaching the memo.
        return true;
    }
    if (auto* memo = qobject_cast<QTextEdit*>(watched)) {
        RunHandler([memo, key] { leave(memo, *key); });
        return true;
    }
    return false;
}
