#pragma once

#include "data/dictionary_list.h"
#include "data/person.h"

// All persons and companies of the archive.
class _DA_Osoby : public DictionaryList<_DA_Osoba> {
public:
    using DictionaryList::FindById;

    // Rows: running number, display text, phone, e-mail, address; the filter
    // is matched against the display text.
    void FillListView(ListRowSink& view, const QString& filter, const QString& idToSelect);
};
