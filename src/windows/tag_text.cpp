/*
 * Splits tag texts the way a delimited string list does, with a scanner that walks positions by
 * hand, and swaps blanks for a mark and back.
 */
#include "windows/tag_text.h"

namespace {

const QString kBlankMark = QStringLiteral("#@#");
constexpr QChar kDelimiter = u';';
constexpr QChar kQuote = u'"';

bool IsBlankOrControl(QChar c) {
    // Covers the space and control characters 1 to 32; NUL is not counted as a blank.
    return c.unicode() >= 1 && c.unicode() <= 32;
}

// The quoted item starting at `pos` (on the opening quote); `pos` ends after
// the closing quote, or at the end of the text when none follows.
QString ReadQuoted(const QString& text, qsizetype& pos) {
    QString item;
    ++pos;
    while (pos < text.size()) {
        const QChar c = text[pos++];
        if (c != kQuote) {
            item += c;
            continue;
        }
        // Two quotes in a row stand for one quote, and the item goes on.
        if (pos < text.size() && text[pos] == kQuote) {
            item += kQuote;
            ++pos;
            continue;
        }
        break;
    }
    return item;
}

}  // namespace

QString ProtectBlanks(const QString& text) {
    QString result = text;
    return result.replace(QLatin1Char(' '), kBlankMark);
}

QString RestoreBlanks(const QString& text) {
    QString result = text;
    return result.replace(kBlankMark, QStringLiteral(" "), Qt::CaseInsensitive);
}

QStringList SplitDelimitedText(const QString& text) {
    QStringList items;
    qsizetype pos = 0;
    const qsizetype end = text.size();
    while (pos < end && IsBlankOrControl(text[pos])) ++pos;
    while (pos < end) {
        if (text[pos] == kQuote) {
            items << ReadQuoted(text, pos);
        } else {
            const qsizetype start = pos;
            while (pos < end && !IsBlankOrControl(text[pos]) && text[pos] != kDelimiter) ++pos;
            items << text.mid(start, pos - start);
        }
        while (pos < end && IsBlankOrControl(text[pos])) ++pos;
        if (pos < end && text[pos] == kDelimiter) {
            // An empty item is added only when the delimiter is the very last character: x; "a""b"
            // ; gives x, a"b and an empty item, while a; followed by a blank gives only a.
            if (pos + 1 == end) items << QString();
            ++pos;
            while (pos < end && IsBlankOrControl(text[pos])) ++pos;
        }
    }
    return items;
}
