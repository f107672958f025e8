#pragma once

#include <QString>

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
// write replaces it as a whole (new file, then rename) so that a failed
// write never leaves half a file. Errors never throw: reads give the default,
// writes return false.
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

private:
    QString Path_;
};
