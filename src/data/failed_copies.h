#pragma once

#include <QString>
#include <QStringList>

// The files that one action of the user (adding files, photos, dropped
// files) could not copy into the attachment folder. None of them was added;
// Report tells the user once which files they were and why.
class FailedCopies {
public:
    void Add(const QString& path, const QString& reason);
    bool IsEmpty() const { return Lines_.isEmpty(); }

    // "Nie można skopiować pliku do archiwum:" and one line per file: its
    // path and the reason.
    QString Message() const;
    // Shows the message through ui() when a copy failed; nothing otherwise.
    void Report() const;

private:
    QStringList Lines_;
};
