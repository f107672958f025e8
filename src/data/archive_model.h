#pragma once

#include "data/archive_objects.h"
#include "data/categories.h"
#include "data/persons.h"

#include <QString>

// The archive model: one object for the whole run holding the open archive's
// folders, its documents, the dictionaries and the filter tree.
class _DA_Baza {
public:
    QString DataFolder;    // folder of the open database file, ending in "/"
    QString FilesFolder;   // attachment folder: DataFolder + "DK_Files/"
    QString DatabasePath;  // full path of the open database file

    _DA_Osoby Persons;         // persons and companies
    _DA_Obiekty Objects;       // objects
    _DA_Kategorie Categories;  // user categories
};

// The one model, and the pointer every part of the program reaches it by.
// gModel is null until the main window's first activation points it at
// gModelInstance.
extern _DA_Baza gModelInstance;
extern _DA_Baza* gModel;

// Puts the model back to its state at program start (empty, gModel null).
// Used between tests.
void ResetArchiveModel();
