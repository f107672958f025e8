#pragma once

#include "data/doc_file.h"

#include <vector>

// An ordered list of attached files held by value, in the order of adding: a
// document's photos or its other files, or a window's working list. Indexes
// must lie in 0 .. Count() - 1; they are not checked.
class P_DocFiles {
public:
    std::vector<P_DocFile> Items;

    int Count() const { return static_cast<int>(Items.size()); }

    // Valid until the list changes.
    P_DocFile* Item(int index) { return &Items[index]; }
    const P_DocFile* Item(int index) const { return &Items[index]; }

    void Add(P_DocFile file) { Items.push_back(std::move(file)); }
    void Clear() { Items.clear(); }

    // Removes the entry only; its stored file stays in the attachment folder.
    void Delete(int index);
    // Deletes the stored file of every entry that has one; the entries stay,
    // failures are ignored.
    void DeleteStoredFiles() const;

    void ClearSelection();
    void Select(int index) { Items[index].Selected = true; }
    void ToggleSelected(int index) { Items[index].ToggleSelected(); }

    // Index of the first selected file, -1 when none is selected.
    int FirstSelected() const;
    int SelectedCount() const;
};
