/*
 * Defines the one archive model; ClearAll empties its lists, ResetArchiveModel replaces it.
 */
#include "data/archive_model.h"

_DA_Baza gModelInstance;
_DA_Baza* gModel = nullptr;

void _DA_Baza::ClearAll() {
    Documents.Clear();
    Persons.Clear();
    Objects.Clear();
    Categories.Clear();
}

void ResetArchiveModel() {
    gModelInstance = _DA_Baza();
    gModel = nullptr;
}
