/*
 * Splits text into words at blanks and control characters, keeping double-quoted phrases whole, in
 * one pass up to the first NUL. For example, the text a "b ""c"" d" e gives three words: a, b "c"
 * d and e.
 */
#include "platform/blank_delimited_words.h"

namespace {

constexpr char16_t kQuote = u'"';

bool IsBlankOrControl(QChar c) {
    return c.unicode() >= 1 && c.unicode() <= 32;
}

}  // namespace

QStringList SplitBlankDelimitedWords(const QString& text) {
    QStringList words;
    qsizetype end = text.indexOf(QChar(u'\0'));
    if (end < 0) end = text.size();
    qsizetype pos = 0;
    while (pos < end && IsBlankOrControl(text[pos])) ++pos;
    while (pos < end) {
        QString word;
        if (text[pos] == kQuote) {
            ++pos;
            while (pos < end) {
                if (text[pos] == kQuote) {
                    if (pos + 1 < end && text[pos + 1] == kQuote) {
                        word += QChar(kQuote);
                        pos += 2;
                        continue;
                    }
                    // No blank is needed after the closing quote: "ab"cd gives the two words ab
                    // and cd.
                    ++pos;  // the closing quote
                    break;
                }
                word += text[pos++];
            }
        } else {
            const qsizetype start = pos;
            while (pos < end && !IsBlankOrControl(text[pos])) ++pos;
            word = text.mid(start, pos - start);
        }
        words << word;
        while (pos < end && IsBlankOrControl(text[pos])) ++pos;
    }
    return words;
}
