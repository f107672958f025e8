/*
 * Fills a list view with the objects and gathers the distinct object types they use, both through
 * DictionaryList helpers.
 */
#include "data/archive_objects.h"

#include "platform/sorted_string_list.h"

void _DA_Obiekty::FillListView(ListRowSink& view, const QString& filter, const QString& idToSelect) {
    FillRows(
        view, filter, idToSelect, [](const _DA_Obiekt& object) { return object.DisplayText(); },
        [](const _DA_Obiekt& object) {
            return QStringList{object.Name, object.Address};
        });
}

void _DA_Obiekty::CollectTypes(QStringList& target) const {
    SortedStringList types;
    for (int i = 0; i < Count(); ++i) {
        const QString& type = Item(i)->Type;
        // Empty types are skipped, so objects without a type add nothing.
        if (!type.isEmpty()) types.Add(type);
    }
    target = types.Lines();
}
