#include "data/document_sort_key.h"

#include "platform/dates.h"

namespace {

QString WithName(const QString& prefix, const _DA_Item& item) {
    return prefix + QLatin1Char(' ') + item.Name;
}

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

QString CountKey(int count) {
    return QString::number(count + 100000);
}

}  // namespace

QString DocumentSortKeyText(const _DA_Item& item, int sortKey) {
    switch (sortKey) {
    case 2:
        return WithName(item.CategoryText(0), item);
    case 3:
        return WithName(item.PersonsText, item);
    case 4:
        return WithName(item.ObjectsText, item);
    case 5:
        return ValidityKey(item);
    case 6:
        return WithName(CountKey(item.Files.Count()), item);
    case 7:
        return WithName(CountKey(item.Photos.Count()), item);
    case 8:
        return WithName(item.InsertDate, item);
    default:
        return item.Name;
    }
}
