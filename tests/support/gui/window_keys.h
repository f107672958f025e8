#pragma once

#include "support/qt_printers.h"

#include <QList>
#include <QString>
#include <Qt>

class QWidget;

// Keys as the keyboard gives them: each event goes to the shown window's
// platform window, which hands it to the window's focus widget (as a real
// keyboard does), shortcuts and focus moves included. Polish letters work.
// The window must be shown.
void TypeIntoWindow(QWidget* window, const QString& text);
void PressKeyInWindow(QWidget* window, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);

// The widgets the focus passes through when Tab (or Shift+Tab, backwards) is
// pressed in the window again and again, starting from the widget that has
// the focus and ending when the focus comes back to it (at most `limit`
// presses; a trap that never returns gives `limit` entries).
QList<QWidget*> TabCycle(QWidget* window, bool backwards = false, int limit = 200);

// objectNames of widgets, for readable comparisons; an unnamed widget shows
// as its class name.
QStringList NamesOf(const QList<QWidget*>& widgets);
