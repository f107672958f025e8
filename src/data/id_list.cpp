/*
 * Add and Delete each set Changed; neither resets it.
 */
#include "data/id_list.h"

void P_ListaID::Add(const QString& id) {
    Ids.push_back(id);
    Changed = true;
}

void P_ListaID::Delete(int index) {
    Ids.erase(Ids.begin() + index);
    Changed = true;
}
