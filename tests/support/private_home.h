#pragma once

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

#include <map>

// A fresh home for one test: HOME and the XDG config, cache and data folders
// point into a new temporary folder for the object's lifetime (the previous
// values come back afterwards). The XDG documents folder is HOME/Documents.
class PrivateHome {
public:
    PrivateHome();
    ~PrivateHome();
    PrivateHome(const PrivateHome&) = delete;
    PrivateHome& operator=(const PrivateHome&) = delete;

    // The home folder, ending in "/".
    QString Path() const;
    QString ConfigHome() const { return Path() + QStringLiteral(".config/"); }
    QString CacheHome() const { return Path() + QStringLiteral(".cache/"); }
    QString Documents() const { return Path() + QStringLiteral("Documents/"); }

private:
    QTemporaryDir Folder;
    std::map<QByteArray, QByteArray> Saved;
};

// The permission bits of a file or folder (e.g. 0600), -1 when it is missing.
int FileMode(const QString& path);

// The bytes of a file, empty when it cannot be read.
QByteArray ReadFileBytes(const QString& path);

// Writes bytes to a file, creating or replacing it; false on failure.
bool WriteFileBytes(const QString& path, const QByteArray& bytes);
