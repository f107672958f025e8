#pragma once

#include <QString>

// True when the whole text matches the pattern, file-pattern style: "*"
// stands for any run of characters (none included), "?" for exactly one
// character, and every other character for itself, letters compared without
// regard to case (simple case folding, so "Ż" matches "ż"). Characters are
// Unicode code points. An empty pattern matches only an empty text.
//
// The match keeps one backtracking point (the last "*"), so it takes at most
// text length x pattern length steps, whatever the pattern.
bool MatchesWildcard(const QString& text, const QString& pattern);
