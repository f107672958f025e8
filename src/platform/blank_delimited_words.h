#pragma once

#include <QString>
#include <QStringList>

// Splits a text into words the way a string list takes a delimited text with
// the blank as delimiter and the double quote as quote character (the
// non-strict mode):
// - blanks and control characters (codes 1 to 32) between words are skipped,
//   so several of them give no empty word;
// - a word beginning with a double quote runs to the next double quote that
//   is not doubled; the enclosing quotes are dropped, a doubled quote inside
//   stands for one, blanks inside stay. A phrase whose closing quote is
//   missing takes the whole rest of the text. "" gives an empty word;
// - any other word runs to the next blank or control character; a double
//   quote inside it is an ordinary character;
// - a character with code 0 ends the text.
QStringList SplitBlankDelimitedWords(const QString& text);
