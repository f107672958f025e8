#pragma once

#include "data/category.h"
#include "data/dictionary_list.h"

// The categories' order: by name.
struct LessKategoriaByName : TextOrder<LessKategoriaByName> {
    static const QString& SortText(const _DA_Kategoria& category) { return category.Name; }
};

// All categories of the archive.
class _DA_Kategorie : public DictionaryList<_DA_Kategoria, LessKategoriaByName> {
public:
    using DictionaryList::FindById;

    // As the other dictionaries, except that an empty ID gives an empty text
    // at once (a document without a category).
    QString NameById(const QString& id, const QString& defaultText) const;

    // Rows: running number, name; the filter is matched against the name.
    void FillListView(ListRowSink& view, const QString& filter, const QString& idToSelect);

    // Keywords of the first category with the ID, "" when none has it.
    QString KeywordsById(const QString& id) const;
};
