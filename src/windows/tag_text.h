#pragma once

#include <QString>
#include <QStringList>

// Texts of tags ("Słowa kluczowe"): tags separated by ";", blanks around a
// tag do not count, a tag may hold blanks inside.

// Every blank becomes "#@#", so that splitting at blanks keeps multi-word
// tags whole; RestoreBlanks undoes it.
QString ProtectBlanks(const QString& text);
QString RestoreBlanks(const QString& text);

// The items of a delimited text as a string list reads it with the delimiter
// ";": items end at the delimiter and at blanks and control characters, blanks
// and control characters between items are skipped, an item opening with a
// double quote runs to the closing quote (a doubled quote inside stands for
// one), and a text ending in the delimiter ends with an empty item.
QStringList SplitDelimitedText(const QString& text);
