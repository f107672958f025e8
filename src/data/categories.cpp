/*
 * Looks up categories by ID for their name or keywords and fills list views with them.
 */
#include "data/categories.h"

QString _DA_Kategorie::NameById(const QString& id, const QString& defaultText) const {
    // Checked before the base lookup, which would give the deleted-entry text for an empty ID.
    if (id.isEmpty()) return QString();
    return DictionaryList::NameById(id, defaultText);
}

void _DA_Kategorie::FillListView(ListRowSink& view, const QString& filter, const QString& idToSelect) {
    FillRows(
        view, filter, idToSelect, [](const _DA_Kategoria& category) { return category.Name; },
        [](const _DA_Kategoria& category) { return QStringList{category.Name}; });
}

QString _DA_Kategorie::KeywordsById(const QString& id) const {
    const _DA_Kategoria* category = FindById(id);
    return category ? category->Keywords : QString();
}
