#pragma once

#include <QString>
#include <QStringList>

// A settings file in the INI form ("[Section]" lines, then "Key=value" lines)
// with the semantics of the private-profile functions the program was made
// for:
// - every read looks at the file as it is on disk, every write reaches the
//   file at once (no caching, nothing to flush);
// - a write creates the file, the section and the key when they are missing;
//   other lines, their order and comments stay as they are;
// - section and key names match without regard to case (ASCII);
// - a value stands on one line exactly as written after the "=";
// - a value is read back with at most kMaxValueLength characters;
// - integers are decimal text; booleans are written "1"/"0" and read as an
//   integer, any value other than 0 being true; a missing key, or a value that
//   is not an integer, reads as the caller's default.
// The file is created readable and writable by its owner only (0600), and a
// write replaces it as a whole (a temporary file beside it, "<name>.XXXXXX",
// written and synced, then renamed over it) so that a failed or interrupted
// write never leaves half a file. Errors never throw: reads give the default,
// writes return false.
//
// Several keys that belong together are written with an IniFileUpdate: the
// file is then written once for all of them.
class IniFile {
public:
    static constexpr int kMaxValueLength = 2047;

    explicit IniFile(QString path);

    const QString& Path() const { return Path_; }

    QString ReadString(const QString& section, const QString& key, const QString& defaultValue) const;
    int ReadInteger(const QString& section, const QString& key, int defaultValue) const;
    bool ReadBool(const QString& section, const QString& key, bool defaultValue) const;

    // False when the file could not be written.
    bool WriteString(const QString& section, const QString& key, const QString& value);
    bool WriteInteger(const QString& section, const QString& key, int value);
    bool WriteBool(const QString& section, const QString& key, bool value);

    // Removes temporary files of this file's writes that an interrupted
    // write (the program killed) left beside it.
    void RemoveStrayTemporaries() const;

private:
    QString Path_;
};

// Writes to one settings file that reach it together: the file as it is
// now, the writes made to it in memory, then Commit writes the whole file
// once. Until then the file on disk is untouched, so it holds either all of
// the new values or none of them.
class IniFileUpdate {
public:
    explicit IniFileUpdate(const IniFile& file);

    void WriteString(const QString& section, const QString& key, const QString& value);
    void WriteInteger(const QString& section, const QString& key, int value);
    void WriteBool(const QString& section, const QString& key, bool value);

    // Writes the file. False, with the old file intact and *systemError
    // (when given) saying why (errno; EACCES for a file on disk that could
    // not be read to begin with), when it cannot be written.
    bool Commit(int* systemError = nullptr);

private:
    QString Path_;
    QStringList Lines_;
    bool Readable_ = true;
};
