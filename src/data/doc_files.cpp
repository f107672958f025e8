/*
 * Removes entries, deletes their stored files and reads the selection flags of a P_DocFiles list;
 * each method walks Items directly, by index or in order.
 */
#include "data/doc_files.h"

#include <QFile>

#include <algorithm>

void P_DocFiles::Delete(int index) {
    Items.erase(Items.begin() + index);
}

void P_DocFiles::DeleteStoredFiles() const {
    for (const P_DocFile& file : Items) {
        const QString path = file.FullPath();
        // An empty FullPath means the entry has no stored file, so it is skipped before any
        // file-system call.
        if (!path.isEmpty() && QFile::exists(path)) QFile::remove(path);
    }
}

void P_DocFiles::ClearSelection() {
    for (P_DocFile& file : Items) file.Selected = false;
}

int P_DocFiles::FirstSelected() const {
    const auto found = std::find_if(Items.begin(), Items.end(), [](const P_DocFile& file) { return file.Selected; });
    return found == Items.end() ? -1 : static_cast<int>(found - Items.begin());
}

int P_DocFiles::SelectedCount() const {
    return static_cast<int>(
        std::count_if(Items.begin(), Items.end(), [](const P_DocFile& file) { return file.Selected; }));
}
