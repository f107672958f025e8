#pragma once

#include "data/document.h"
#include "data/document_filter.h"
#include "data/document_sort.h"
#include "data/shared_texts.h"
#include "platform/sorted_string_list.h"

#include <QHash>
#include <QString>

#include <vector>

// All documents of the archive with the document list's filter and sort
// state, the display order and the distinct places and issuers.
//
// Pointers handed out by Item, VisibleItem and FindById point into Items and
// stay valid until Items changes (Add, Clear).
class _DA_Items {
public:
    std::vector<_DA_Item> Items;  // load order, then the documents added during the run
    _DA_Filtr Filter;
    SortedStringList Issuers;  // distinct DocIssuer values (letter case ignored, first kept)
    SortedStringList Places;   // distinct DocPlace values
    std::vector<int> Order;    // indexes into Items in display order; rebuilt by Sort

    // Gives the copy its own Id (a new GUID when empty), appends it, adds its
    // issuer and place (empty ones too) to Issuers and Places and returns its
    // Id. Order is not touched: callers run Sort afterwards. Texts that
    // documents repeat are stored once (SharedTexts).
    QString Add(_DA_Item item);

    // Appends documents read from the database, in order, as Add would
    // append each (they have their Ids; their texts are shared already), but
    // adds nothing to Issuers and Places: the reader adds its distinct
    // values. The vector is left empty.
    void AddLoaded(std::vector<_DA_Item>& documents);

    // Empties the list as Clear does, handing its documents to the caller,
    // who frees them where it suits (the loader, on its threads) and may
    // give the vector's memory back to Items.
    std::vector<_DA_Item> TakeDocuments();

    // Empties Items and Order; Issuers, Places and Filter stay.
    void Clear();

    int Count() const { return static_cast<int>(Items.size()); }

    // Null for an index outside 0 .. Count() - 1.
    _DA_Item* Item(int index);

    int VisibleCount() const { return static_cast<int>(Order.size()); }

    // Items[Order[position]]; null for a position outside 0 .. VisibleCount() - 1.
    _DA_Item* VisibleItem(int position);

    // The first document with the ID (exact, case-sensitive), or null.
    _DA_Item* FindById(const QString& id);

    // Rebuilds Order by Filter.SortKey and Filter.Ascending: keys compared by
    // the locale's collation with letter case ignored; documents with equal
    // keys come latest-loaded first when ascending and in load order when
    // descending (descending is exactly ascending reversed). PersonsText and
    // ObjectsText must be current for keys 3 and 4. The collation keys are
    // kept for the next sort (made anew for a changed text).
    void Sort();

private:
    // First index of each Id, kept by Add and Clear. Items is public, so a
    // hit is checked against the document and a miss confirmed by a scan.
    QHash<QString, int> firstIndexOfId_;
    bool idIndexStale_ = false;  // documents were loaded after it: made again at the next lookup
    void RebuildIdIndex();

    KeptDocumentSortKeys sortKeys_;

    SharedTexts sharedTexts_;
    void ShareRepeatedTexts(_DA_Item& item);
};
