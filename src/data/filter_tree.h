#pragma once

#include <QString>

#include <vector>

class QTreeWidgetItem;

// One entry of the main window's filter tree: a group (Level 1, ParentId 0)
// or an entry under a group (Level 2). Kind and Value go to the document
// list's filter when the entry is selected. Kinds: 1 all documents,
// 2 favourites, 3 category, 4 priority, 5 person, 6 object, 7 validity,
// 8 with/without files, 9 with/without photos.
class _DA_Kategory {
public:
    _DA_Kategory(int id, const QString& caption, int parentId, int level, int kind, const QString& value)
        : Id(id), Caption(caption), ParentId(parentId), Level(level), Kind(kind), Value(value) {}

    int Id = 0;  // unique within one build; the first entry has 1
    QString Caption;
    int ParentId = 0;
    int Level = 1;
    int Kind = 1;
    QString Value;
    // The tree node showing the entry, not owned; null until
    // _DA_Baza::FillFilterTreeView shows it, and valid until the view is cleared.
    QTreeWidgetItem* Node = nullptr;

    // The node's text: Caption and one blank.
    QString NodeCaption() const { return Caption + QLatin1Char(' '); }
};

// The filter tree's entries in the order of adding. Ids are the caller's.
// Pointers handed out stay valid until the list changes.
class _DA_KategoryList {
public:
    // Appends a copy of the entry; returns its Id.
    int Add(_DA_Kategory entry);
    void Clear() { entries_.clear(); }
    int Count() const { return static_cast<int>(entries_.size()); }

    // Index must lie in 0 .. Count() - 1; it is not checked.
    _DA_Kategory* Item(int index) { return &entries_[index]; }
    const _DA_Kategory* Item(int index) const { return &entries_[index]; }

    // The first entry with the id, or null.
    _DA_Kategory* FindById(int id);
    const _DA_Kategory* FindById(int id) const;

    // Number of entries whose ParentId is the id.
    int ChildCount(int id) const;

private:
    std::vector<_DA_Kategory> entries_;
};
