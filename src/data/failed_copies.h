#pragma once

#include "lang/failure_reason.h"

#include <QString>

#include <vector>

// The files that one action of the user (adding files, photos, dropped
// files) could not copy into the attachment folder. None of them was added;
// Report tells the user once which files they were and why.
class FailedCopies {
public:
    void Add(const QString& path, const FailureCause& cause);
    bool IsEmpty() const { return Files_.empty(); }

    // "Nie można skopiować pliku do archiwum:" and one line per file: its
    // path and the reason in Polish (FailedFilesText).
    QString Message() const;
    // Shows the message through ui() when a copy failed; nothing otherwise.
    void Report() const;

private:
    std::vector<FailedFile> Files_;
};
