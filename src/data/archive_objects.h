#pragma once

#include "data/archive_object.h"
#include "data/dictionary_list.h"

#include <QStringList>

// The objects' order: by name.
struct LessObiektByName : TextOrder<LessObiektByName> {
    static const QString& SortText(const _DA_Obiekt& object) { return object.Name; }
};

// All objects of the archive.
class _DA_Obiekty : public DictionaryList<_DA_Obiekt, LessObiektByName> {
public:
    // Rows: running number, name, address; the filter is matched against the
    // display text.
    void FillListView(ListRowSink& view, const QString& filter, const QString& idToSelect);

    // Replaces the target's lines with the distinct non-empty types of all
    // objects, sorted without regard to letter case; of types differing only
    // in case, the first one met is kept.
    void CollectTypes(QStringList& target) const;
};
