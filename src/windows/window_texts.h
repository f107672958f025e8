#pragma once

#include <span>

class QObject;

// Where a looked-up text goes.
enum class TextProperty {
    Registered,      // nowhere: the lookup only puts the text into the catalogue
    Caption,         // the window's caption
    ArchiveCaption,  // the main window's caption, followed by " [" + the open archive + "]"
    Text,            // a button's, label's, tab's, group box's or menu item's caption
    Label,           // the caption label of a labelled edit or combo box
    Column,          // a list's column title, by index from 0
    Html,            // a rich-text label's whole text
};

struct TextTarget {
    TextProperty property;
    int column = 0;
};

// One lookup of the fixed window texts: the window (its object name), the
// control in it (its object name; null for the window itself), where the
// text goes, and the catalogue's section and Polish text.
struct WindowText {
    const char* window;
    const char* control;
    TextTarget target;
    const char* section;
    const char* text;
};

// Every lookup, in the order ApplyWindowTexts makes them: first the texts of
// messages and other composed texts (registrations), then the main window's,
// then each other window's in turn.
std::span<const WindowText> WindowTexts();

// The window or control a lookup's text goes to; null for a registration or
// when the program's windows do not hold it.
QObject* WindowTextTarget(const WindowText& entry);

// Looks up every text of WindowTexts() in order through the catalogue under
// its current language and shows each result in its place, in every window,
// shown or not.
void ApplyWindowTexts();
