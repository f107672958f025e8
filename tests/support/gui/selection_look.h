#pragma once

class QAbstractItemView;

// How a selected row of a list looks on screen, measured on the list as
// drawn (viewport grabbed), whatever draws it: palette, style sheet,
// delegate or item colours.
struct SelectedRowLook {
    // Contrast ratio (1 to 21, as WCAG counts it) between the row's
    // background (its most frequent colour) and the colour of its text (the
    // row's pixel farthest from the background).
    double TextContrast = 1;
    // How far the selected row's background is from an unselected row's
    // (largest difference of a colour channel, 0 to 255).
    int BackgroundDifference = 0;
};

// Gives the view rows to show when it has fewer than three (items with text
// in every column for the item widgets; a small model of its own for other
// views), selects the second row as a click would, and measures it against
// the first. The view is made visible within its window first (the pages
// holding it are brought forward); the window must be shown.
SelectedRowLook MeasureSelectedRow(QAbstractItemView* view);
