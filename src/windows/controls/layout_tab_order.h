#pragma once

#include <QList>

class QWidget;

// The keyboard order of a window, taken from its layouts: Tab moves through
// the controls in the order the window's layouts place them — box layouts in
// their order, grid and form layouts row by row and left to right, the pages
// of a tab widget, a splitter's or a stacked widget's parts and a scroll
// area's contents in their order, each container's own controls where the
// container stands. Children that no layout places follow their container's
// laid-out ones, top to bottom and left to right. The tab bar of a tab widget
// comes before its pages and takes the tab widget's place (the tab widget
// itself stops taking the focus). Focus proxies stand for the widgets they
// serve. Tab leaves lists and tables instead of walking their cells.
//
// Returns the widgets that can take the focus, in that order, after making it
// the window's order (Tab passes over those that take no Tab focus now).
QList<QWidget*> OrderTabsByLayout(QWidget* window);

// The first field among the tab stops: the first visible, enabled Tab stop
// that takes input from the keyboard — an edit that is not read-only, a memo,
// a combo box, a list, a check or radio box — rather than a push button, a
// tool button or a tab bar. When the window has no such field, its first
// visible, enabled tab stop; null when it has none.
QWidget* FirstField(const QList<QWidget*>& tabStops);
