/*
 * Keeps the filter tree's entries in a vector and searches it from the front: FindById returns the
 * first entry with the id, and ChildCount counts the entries whose parent is the id.
 */
#include "data/filter_tree.h"

#include <algorithm>

int _DA_KategoryList::Add(_DA_Kategory entry) {
    entries_.push_back(std::move(entry));
    return entries_.back().Id;
}

_DA_Kategory* _DA_KategoryList::FindById(int id) {
    // Reuses the const lookup; const is cast away only on an entry reached through a non-const
    // list.
    return const_cast<_DA_Kategory*>(std::as_const(*this).FindById(id));
}

const _DA_Kategory* _DA_KategoryList::FindById(int id) const {
    const auto found =
        std::find_if(entries_.begin(), entries_.end(), [id](const _DA_Kategory& entry) { return entry.Id == id; });
    return found == entries_.end() ? nullptr : &*found;
}

int _DA_KategoryList::ChildCount(int id) const {
    return static_cast<int>(std::count_if(entries_.begin(), entries_.end(),
                                          [id](const _DA_Kategory& entry) { return entry.ParentId == id; }));
}
