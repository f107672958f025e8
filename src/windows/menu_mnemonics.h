#pragma once

#include <QString>

class QWidget;

// Menu captions carry a mnemonic: "&" before the letter that Alt+letter (in
// the menu bar) or the letter alone (in an open menu) chooses. The program's
// Polish captions carry theirs as written where each menu is built. The
// message catalogue holds the captions without "&" (its keys and a
// translation file's lines stay as they are), so after the catalogue has
// given a menu its texts, MarkMenuMnemonics puts the marks back.

// The caption as the user reads it: without its mnemonic mark ("&&" reads "&").
QString WithoutMnemonic(const QString& caption);

// A text shown as a menu caption with no mnemonic: every "&" doubled.
QString EscapedForMenu(const QString& text);

// Gives every item of the menu or menu bar, and of its submenus, a mnemonic
// unique within its menu. The first call remembers each item's caption as
// built. Then an item keeps a mark of its own text (a translator's "&"); an
// item showing its built caption's text gets that caption back; any other
// (a translation without "&", a caption changed by the program) gets the
// first letter of a word that is still free in its menu, else the first free
// letter. Only the letters A–Z and digits count: Alt with a Polish letter
// needs AltGr.
void MarkMenuMnemonics(QWidget* menuOrBar);
