#include "data/documents.h"

#include "data/document_sort.h"

QString _DA_Items::Add(_DA_Item item) {
    item.AssignId(item.Id);
    ShareRepeatedTexts(item);
    Issuers.Add(item.DocIssuer);
    Places.Add(item.DocPlace);
    const int index = Count();
    if (!idIndexStale_) {
        // One lookup: a new entry grows the hash and takes this index, an
        // existing one keeps the first.
        const qsizetype known = firstIndexOfId_.size();
        int& first = firstIndexOfId_[item.Id];
        if (firstIndexOfId_.size() > known) first = index;
    }
    Items.push_back(std::move(item));
    return Items.back().Id;
}

void _DA_Items::AddLoaded(std::vector<_DA_Item>& documents) {
    if (documents.empty()) return;
    if (Items.empty() && Items.capacity() < documents.size()) {
        Items.swap(documents);
    } else {
        Items.reserve(Items.size() + documents.size());
        for (_DA_Item& document : documents) Items.push_back(std::move(document));
    }
    documents.clear();
    // An index of 100 000 Ids costs more than the load gains; it is made
    // when a document is first looked up.
    idIndexStale_ = true;
}

std::vector<_DA_Item> _DA_Items::TakeDocuments() {
    std::vector<_DA_Item> documents;
    documents.swap(Items);
    Clear();
    return documents;
}

void _DA_Items::Clear() {
    Items.clear();
    sortKeys_.Clear();
    Order.clear();
    firstIndexOfId_.clear();
    idIndexStale_ = false;
    sharedTexts_.Clear();
}

void _DA_Items::ShareRepeatedTexts(_DA_Item& item) {
    for (QString* text : {&item.Date, &item.Priority, &item.InsertDate, &item.Category1, &item.Category2, &item.DocDate,
                          &item.DocPlace, &item.DocIssuer, &item.Tags}) {
        sharedTexts_.Share(*text);
    }
    for (P_ListaID* ids : {&item.PersonIds, &item.ObjectIds}) {
        for (QString& id : ids->Ids) sharedTexts_.Share(id);
    }
    for (P_DocFiles* files : {&item.Photos, &item.Files}) {
        for (P_DocFile& file : files->Items) sharedTexts_.Share(file.DateText);
    }
}

_DA_Item* _DA_Items::Item(int index) {
    return index >= 0 && index < Count() ? &Items[index] : nullptr;
}

_DA_Item* _DA_Items::VisibleItem(int position) {
    return position >= 0 && position < VisibleCount() ? Item(Order[position]) : nullptr;
}

_DA_Item* _DA_Items::FindById(const QString& id) {
    if (idIndexStale_) RebuildIdIndex();
    const auto hit = firstIndexOfId_.constFind(id);
    if (hit != firstIndexOfId_.cend() && hit.value() < Count() && Items[hit.value()].Id == id) {
        return &Items[hit.value()];
    }
    // Not indexed, or Items was changed behind the index: scan, and re-index
    // when the scan finds what the index missed.
    for (_DA_Item& item : Items) {
        if (item.Id == id) {
            RebuildIdIndex();
            return &item;
        }
    }
    return nullptr;
}

void _DA_Items::RebuildIdIndex() {
    idIndexStale_ = false;
    firstIndexOfId_.clear();
    firstIndexOfId_.reserve(Count());
    for (int i = 0; i < Count(); ++i) {
        if (!firstIndexOfId_.contains(Items[i].Id)) firstIndexOfId_.insert(Items[i].Id, i);
    }
}

void _DA_Items::Sort() {
    Order = SortedDocumentOrder(Items, Filter.SortKey, Filter.Ascending, sortKeys_);
}
