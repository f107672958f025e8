#pragma once

#include <QChar>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <functional>

// The quoted, delimited text in which a record keeps a list of short texts in
// one database column (the attachment list, the ID lists). Archives written by
// earlier versions hold these texts, so both directions are exact.

// Joins the items with the delimiter between them (none after the last). An
// item holding a character with code 1 to 32, a double quote or the delimiter
// is written inside double quotes with each double quote doubled; every other
// item is written bare. No items give "".
QString JoinQuotedItems(const QStringList& items, QChar delimiter);

// Splits strictly at the delimiter: blanks and control characters belong to
// the items. An item that begins with a double quote runs to its closing
// double quote (a doubled one inside stands for one; without a closing quote
// it runs to the end) and loses the quotes; any text that follows it before
// the next delimiter becomes an item of its own. Other items run to the next
// delimiter. A delimiter at the very end gives one more, empty, item; "" gives
// no items. Never fails.
QStringList SplitQuotedItems(const QString& text, QChar delimiter);

// The same splitting, handing each item in turn to the visitor instead of
// collecting them; the view is valid only during the call. Readers of long
// lists use it to build their fields without intermediate copies.
void ForEachQuotedItem(const QString& text, QChar delimiter, const std::function<void(QStringView item)>& visit);
