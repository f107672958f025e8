/*
 * Builds the text a document sorts by. AppendDocumentSortKeyText fills out with ValidityKey alone
 * for sort key 5; for keys 2 to 4 and 6 to 8 it writes DocumentSortKeyPrefix and a space before
 * the Name; otherwise it writes the Name alone. DocumentSortKeyText returns the same text in a new
 * string.
 */
#include "data/document_sort_key.h"

#include "platform/dates.h"

namespace {

QString ValidityKey(const _DA_Item& item) {
    switch (item.ValidityType) {
        case 0:
            return QStringLiteral("-");
        case 1:
            return QStringLiteral("ZZ");
        case 2:
            return IsoDateText(DaysToDate(item.ValidityDate));
        default:
            return QStringLiteral("ZZZ");
    }
}

// Key 1 and unknown keys fall outside 2 to 8, so their text is the Name with no leading space.
bool HasNameAfterPrefix(int sortKey) {
    return sortKey >= 2 && sortKey <= 8 && sortKey != 5;
}

}  // namespace

QString DocumentSortKeyPrefix(const _DA_Item& item, int sortKey) {
    switch (sortKey) {
        case 2:
            return item.CategoryText(0);
        case 3:
            return item.PersonsText;
        case 4:
            return item.ObjectsText;
        case 6:
            // Adding 100000 makes every count up to 899999 six digits long, so 7 files ("100007")
            // sorts before 12 ("100012") when compared as text.
            return QString::number(item.Files.Count() + 100000);
        case 7:
            return QString::number(item.Photos.Count() + 100000);
        case 8:
            return item.InsertDate;
        default:
            return QString();
    }
}

void AppendDocumentSortKeyText(const _DA_Item& item, int sortKey, QString& out) {
    out.resize(0);  // keeps the room it has
    if (sortKey == 5) {
        out += ValidityKey(item);
        return;
    }
    if (HasNameAfterPrefix(sortKey)) {
        out += DocumentSortKeyPrefix(item, sortKey);
        out += QLatin1Char(' ');
    }
    out += item.Name;
}

QString DocumentSortKeyText(const _DA_Item& item, int sortKey) {
    QString text;
    AppendDocumentSortKeyText(item, sortKey, text);
    return text;
}
