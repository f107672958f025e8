#pragma once

#include "data/document.h"

#include <QString>

// The text a document is sorted by under a sort key of the document list
// (the column tags 1 to 8):
//   1 Name; 2 CategoryText(0) + " " + Name; 3 PersonsText + " " + Name;
//   4 ObjectsText + " " + Name; 5 validity: "-" for type 0, "ZZ" for 1, the
//   end date as "yyyy-MM-dd" for 2 (no name); 6 and 7 the number of files or
//   photos + 100000 + " " + Name (so counts compare as numbers);
//   8 InsertDate + " " + Name.
// A validity type other than 0, 1 or 2 (never stored by the program) gets
// "ZZZ", so such documents sort after those valid without end. An unknown
// sort key sorts by Name.
QString DocumentSortKeyText(const _DA_Item& item, int sortKey);

// The part of the key text before " " + Name (sort keys 2 to 4 and 6 to 8);
// "" for the others.
QString DocumentSortKeyPrefix(const _DA_Item& item, int sortKey);

// The same text into out (replacing what it held), reusing its room: for
// making the keys of many documents in a row.
void AppendDocumentSortKeyText(const _DA_Item& item, int sortKey, QString& out);
