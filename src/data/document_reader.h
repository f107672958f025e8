#pragma once

#include "data/distinct_column_values.h"
#include "data/document.h"

#include <QString>

#include <exception>
#include <functional>
#include <vector>

class Dataset;

// The documents made from the rows of one document select, in row order,
// with the distinct places and issuers among them in the order they first
// appear (adding those to a sorted list gives the same list as adding every
// document's).
struct DocumentBatch {
    std::vector<_DA_Item> documents;
    std::vector<QString> places;
    std::vector<QString> issuers;
    // What stopped the reading at a row that could not be read (the
    // documents before it are kept); null when every row was read.
    std::exception_ptr error;
    // The ID of the row that could not be read; null when that cannot be
    // read either.
    QString unreadableId;
    // Set by the caller when the select itself could not run (error then
    // says why): it gave no rows at all.
    bool selectFailed = false;
    // Set by the caller to have the reader keep the distinct stored values
    // of DOK_MIEJSCE and DOK_WYSTAWCA among the rows read as well.
    bool keepStoredValues = false;
    DistinctColumnValues storedPlaces, storedIssuers;
};

// Reads the rows of the open select from its current row to the end into
// batch, each as the document list's reload builds it: the columns of
// DOK_ITEMS, the ID lists with the display texts of gModel's persons and
// objects, the attachment list. Several readers may run at once on
// connections of their own while gModel's dictionaries stay unchanged and
// their lookups are prepared (PrepareLookups). A reader stops early, between
// rows, once stop() is true.
void ReadDocumentRows(Dataset& rows, DocumentBatch& batch, const std::function<bool()>& stop = {});
