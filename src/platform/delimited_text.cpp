#include "platform/delimited_text.h"

namespace {

constexpr QChar kQuote = QLatin1Char('"');

bool NeedsQuoting(const QString& item, QChar delimiter) {
    for (const QChar c : item) {
        const ushort code = c.unicode();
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
            if (c == kQuote) text += kQuote;
            text += c;
        }
        text += kQuote;
    }
    return text;
}

QStringList SplitQuotedItems(const QString& text, QChar delimiter) {
    QStringList items;
    const qsizetype length = text.size();
    qsizetype at = 0;
    while (at < length) {
        QString item;
        if (text[at] == kQuote) {
            ++at;
            while (at < length) {
                if (text[at] == kQuote) {
                    if (at + 1 < length && text[at + 1] == kQuote) {
                        item += kQuote;
                        at += 2;
                        continue;
                    }
                    ++at;  // the closing quote
                    break;
                }
                item += text[at++];
            }
        } else {
            const qsizetype start = at;
            while (at < length && text[at] != delimiter) ++at;
            item = text.mid(start, at - start);
        }
        items.append(item);
        if (at < length && text[at] == delimiter) {
            ++at;
            if (at == length) items.append(QString());
        }
    }
    return items;
}
