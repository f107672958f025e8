#pragma once

#include "data/dictionary_list.h"
#include "data/person.h"

// The persons' order: by display text.
struct LessOsobaByName : TextOrder<LessOsobaByName> {
    static QString SortText(const _DA_Osoba& person) { return person.DisplayText(); }
};

// All persons and companies of the archive.
class _DA_Osoby : public DictionaryList<_DA_Osoba, LessOsobaByName> {
public:
    using DictionaryList::FindById;

    // Rows: running number, display text, phone, e-mail, address; the filter
    // is matched against the display text.
    void FillListView(ListRowSink& view, const QString& filter, const QString& idToSelect);
};
