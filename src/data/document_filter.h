#pragma once

#include <QString>

// The document list's filter and sort state. Kind and Value come from the
// selected filter-tree entry, SearchText from the search box; the document
// query reads them. SortKey (1 to 8, the clicked column's tag) and Ascending
// drive _DA_Items::Sort.
class _DA_Filtr {
public:
    int Kind = 1;
    QString Value;
    QString SearchText;
    int SortKey = 1;
    bool Ascending = true;
};
