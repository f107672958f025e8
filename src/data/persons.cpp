/*
 * Passes FillRows the display text, which the filter is matched against, and each person's four
 * row texts.
 */
#include "data/persons.h"

void _DA_Osoby::FillListView(ListRowSink& view, const QString& filter, const QString& idToSelect) {
    FillRows(
        view, filter, idToSelect, [](const _DA_Osoba& person) { return person.DisplayText(); },
        [](const _DA_Osoba& person) {
            return QStringList{person.DisplayText(), person.Phone, person.Email, person.Address};
        });
}
