#pragma once

#include "data/archive_objects.h"
#include "data/categories.h"
#include "data/documents.h"
#include "data/filter_tree.h"
#include "data/persons.h"

#include <QString>

class FilterTreeSink;
class QTreeWidgetItem;

// The archive model: one object for the whole run holding the open archive's
// folders, its documents, the dictionaries and the filter tree.
class _DA_Baza {
public:
    QString DataFolder;    // folder of the open database file, ending in "/"
    QString FilesFolder;   // attachment folder: DataFolder + "DK_Files/"
    QString DatabasePath;  // full path of the open database file

    _DA_KategoryList Tree;     // the filter tree's entries
    _DA_Items Documents;       // documents, filter and sort state, display order
    _DA_Osoby Persons;         // persons and companies
    _DA_Obiekty Objects;       // objects
    _DA_Kategorie Categories;  // user categories

    // Sorts the three dictionaries in place (persons, categories, objects)
    // and rebuilds Tree: nine groups with their entries, ids from 1 in the
    // order of adding, captions of groups and fixed entries from the
    // catalogue. Every pointer into the old Tree becomes invalid: callers
    // clear the tree view and fill it again.
    void BuildFilterTree();

    // Adds the entries whose ParentId is parentId, each followed by its own
    // children, as nodes under parentNode (top level when null), and points
    // each entry's Node at its node. Called with (view, nullptr, 0) to fill
    // the whole view.
    void FillFilterTreeView(FilterTreeSink& view, QTreeWidgetItem* parentNode, int parentId);

    // The entry's path from its group down, captions joined by the separator
    // with its trailing blanks replaced by one. The HTML form (the
    // breadcrumb) starts with the link "open_0" ("[Wybierz]") and puts a link
    // "open_<id>" around picture 0 after every caption whose entry has
    // children. "" for an id no entry has.
    QString FilterPathText(int id, bool html, const QString& separator) const;

    // Empties the documents (filter and sort state stay) and the three
    // dictionaries; Tree and the folders stay.
    void ClearAll();
};

// The one model, and the pointer every part of the program reaches it by.
// gModel is null until the main window's first activation points it at
// gModelInstance.
extern _DA_Baza gModelInstance;
extern _DA_Baza* gModel;

// Puts the model back to its state at program start (empty, gModel null).
// Used between tests.
void ResetArchiveModel();
