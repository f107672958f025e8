/*
 * Converts between a list of short texts and one delimited string, quoting only the items that
 * need it. JoinQuotedItems writes the string. ForEachQuotedItem parses it and hands each item as a
 * view to a visitor, and SplitQuotedItems collects those views into a list, so both ways of
 * splitting share one parser.
 */
#include "platform/delimited_text.h"

namespace {

constexpr QChar kQuote = QLatin1Char('"');

bool NeedsQuoting(const QString& item, QChar delimiter) {
    for (const QChar c : item) {
        const ushort code = c.unicode();
        // Code 0 lies outside the range, so a NUL character alone does not force quoting. The
        // range 1 to 32 covers the space and the control characters.
        if ((code >= 1 && code <= 32) || c == kQuote || c == delimiter) return true;
    }
    return false;
}

}  // namespace

QString JoinQuotedItems(const QStringList& items, QChar delimiter) {
    QString text;
    for (qsizetype i = 0; i < items.size(); ++i) {
        if (i > 0) text += delimiter;
        const QString& item = items[i];
        if (!NeedsQuoting(item, delimiter)) {
            text += item;
            continue;
        }
        text += kQuote;
        for (const QChar c : item) {
            // For example, a"b with delimiter ',' is written as "a""b".
            if (c == kQuote) text += kQuote;
            text += c;
        }
        text += kQuote;
    }
    return text;
}

void ForEachQuotedItem(const QString& text, QChar delimiter, const std::function<void(QStringView item)>& visit) {
    const qsizetype length = text.size();
    const QStringView all(text);
    // Declared outside the loop so that its memory is reused from item to item.
    QString unquoted;  // a quoted item with its doubled quotes made single
    qsizetype at = 0;
    while (at < length) {
        if (text[at] == kQuote) {
            ++at;
            const qsizetype start = at;
            bool doubled = false;
            unquoted.clear();
            while (at < length) {
                // Jumps to the next quote with indexOf; with no closing quote, the item takes the
                // rest of the text.
                qsizetype quote = text.indexOf(kQuote, at);
                if (quote < 0) quote = length;
                // Until a doubled quote is seen nothing is copied; after that, each further
                // stretch is appended.
                if (doubled) unquoted += all.sliced(at, quote - at);
                at = quote;
                if (at >= length) break;
                if (at + 1 < length && text[at + 1] == kQuote) {
                    // The first doubled quote copies everything from the item's start; for
                    // example, "a""b" builds a, then a", then a"b.
                    if (!doubled) unquoted = all.sliced(start, at - start).toString();
                    doubled = true;
                    unquoted += kQuote;
                    at += 2;
                    continue;
                }
                break;  // the closing quote
            }
            // Without a doubled quote the item is the text between the quotes.
            visit(doubled ? QStringView(unquoted) : all.sliced(start, at - start));
            // The cursor now stands on whatever follows the closing quote; if that is not a
            // delimiter, the next turn of the loop reads it as an item of its own.
            if (at < length) ++at;  // past the closing quote
        } else {
            const qsizetype start = at;
            while (at < length && text[at] != delimiter) ++at;
            visit(all.sliced(start, at - start));
        }
        if (at < length && text[at] == delimiter) {
            ++at;
            // A delimiter at the very end gives one more, empty, item; "" never enters the loop
            // and so gives no items.
            if (at == length) visit(QStringView());
        }
    }
}

QStringList SplitQuotedItems(const QString& text, QChar delimiter) {
    QStringList items;
    // Reserves one item per delimiter plus one; delimiters inside quotes make this more than
    // needed.
    items.reserve(text.count(delimiter) + 1);
    ForEachQuotedItem(text, delimiter, [&items](QStringView item) { items.append(item.toString()); });
    return items;
}
