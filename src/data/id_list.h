#pragma once

#include <QString>

#include <vector>

// The IDs of the persons or of the objects a document concerns, in the order
// of adding; duplicates are not prevented. Changed tells whether IDs were
// added or deleted since construction (Clear does not count). Indexes are
// not checked.
class P_ListaID {
public:
    bool Changed = false;
    std::vector<QString> Ids;

    void Add(const QString& id);
    int Count() const { return static_cast<int>(Ids.size()); }
    QString Item(int index) const { return Ids[index]; }
    void Delete(int index);
    void Clear() { Ids.clear(); }
};
