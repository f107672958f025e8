/*
 * Sends key events to the platform window behind a test window, so they reach its focus widget the
 * way a real keyboard's do. The two sending functions first look up the top-level QWindow.
 * TabCycle repeats Tab presses and records the focus widget after each one, and NamesOf turns that
 * list into strings.
 */
#include "support/gui/window_keys.h"

#include <QTest>
#include <QWidget>
#include <QWindow>

namespace {

QWindow* platformWindowOf(QWidget* window) {
    QWindow* handle = window->window()->windowHandle();
    // qFatal ends the process, so calling these before the window is shown aborts the whole run.
    if (!handle) qFatal("the window is not shown");
    return handle;
}

// The key code a keyboard reports with the character (letters upper case).
Qt::Key keyOf(QChar character) {
    if (character == QLatin1Char(' ')) return Qt::Key_Space;
    if (character == QLatin1Char('\t')) return Qt::Key_Tab;
    if (character == QLatin1Char('\n')) return Qt::Key_Return;
    // Any other character maps to the code of its upper-case form, e.g. 'a' to Qt::Key_A, while
    // the event text keeps the original character.
    return static_cast<Qt::Key>(character.toUpper().unicode());
}

}  // namespace

void TypeIntoWindow(QWidget* window, const QString& text) {
    QWindow* handle = platformWindowOf(window);
    for (const QChar character : text)
        QTest::sendKeyEvent(QTest::Click, handle, keyOf(character), QString(character), Qt::NoModifier);
}

void PressKeyInWindow(QWidget* window, Qt::Key key, Qt::KeyboardModifiers modifiers) {
    QTest::sendKeyEvent(QTest::Click, platformWindowOf(window), key, QString(), modifiers);
}

QList<QWidget*> TabCycle(QWidget* window, bool backwards, int limit) {
    QWidget* top = window->window();
    QWidget* start = top->focusWidget();
    QList<QWidget*> visited;
    for (int i = 0; i < limit; ++i) {
        PressKeyInWindow(top, backwards ? Qt::Key_Backtab : Qt::Key_Tab,
                         backwards ? Qt::ShiftModifier : Qt::NoModifier);
        QWidget* now = top->focusWidget();
        // The starting widget closes the cycle and is not recorded; a null focus widget is
        // recorded as it is.
        if (now == start) break;
        visited << now;
    }
    return visited;
}

QStringList NamesOf(const QList<QWidget*>& widgets) {
    QStringList names;
    for (const QWidget* widget : widgets)
        names << (!widget                          ? QStringLiteral("(none)")
                  : widget->objectName().isEmpty() ? QString::fromLatin1(widget->metaObject()->className())
                                                   : widget->objectName());
    return names;
}
