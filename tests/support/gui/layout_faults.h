#pragma once

#include <QStringList>

class QWidget;

// What a user would see wrong in a shown window as it is laid out now, one
// readable line per fault naming the controls:
// - two controls overlap;
// - a control reaches past the edge of what holds it (a scroll area's
//   contents excepted: they scroll);
// - a label, button or check box is narrower than its text needs.
// Controls inside another control (a combo box's edit, a list's cells) are
// that control's own business and not checked.
QStringList LayoutFaults(QWidget* window);

// The faults of every page of every tab widget in the window, each page
// shown in turn (the current pages are shown again afterwards).
QStringList LayoutFaultsOnEveryTab(QWidget* window);
