#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <map>
#include <optional>
#include <vector>

// Standard tools and file checks for tests of ZIP archives: archives are
// read back with unzip and zipinfo, and odd archives (absolute names, "..",
// symbolic links) are made with Python's zipfile module, not by the program.

struct ToolRun {
    int exitCode = -1;  // -1 when the tool did not run or end
    QString output;     // standard output and error together
};

// Runs the program with the arguments (no shell) and waits for it.
ToolRun RunTool(const QString& program, const QStringList& arguments, const QString& workingFolder = {});

// Entry names of the archive, in archive order, as `zipinfo -1` lists them.
QStringList ZipEntryNames(const QString& zipPath);

// What the central directory says of one entry, as Python's zipfile reads it.
struct ZipDirectoryEntry {
    QString name;
    QByteArray rawName;    // as stored
    int flagBits = 0;      // general purpose bit flag
    int compressType = 0;  // 0 stored, 8 deflated
    int createSystem = 0;  // 3 Unix
    quint32 externalAttributes = 0;
    qint64 size = 0;
    QList<int> extraFieldIds;  // 0x0001 is ZIP64
};
std::vector<ZipDirectoryEntry> ReadZipDirectory(const QString& zipPath);

// One entry of an archive made by MakeCraftedZip.
struct CraftedEntry {
    QString name;
    QByteArray content;
    bool symbolicLink = false;  // content is then the link's target
    int createSystem = 3;       // the "version made by" system: 3 Unix, 0 MS-DOS and Windows
    QByteArray rawName{};       // when set: the name's bytes, stored without the UTF-8 flag (name unused)
    // When set: the size claimed instead of the content's, by both headers;
    // one of 2 GiB or more only by the central directory's ZIP64 record.
    std::optional<quint64> declaredSize{};
};

// Writes an archive holding exactly these entries, names as given (UTF-8,
// flagged where not ASCII, or the raw bytes), with Python's zipfile
// (deflated, the entry's system and Unix attributes, all dated 2020-05-17
// 10:30:00 in DOS time, no extended timestamps). Fails the test on error.
void MakeCraftedZip(const QString& zipPath, const std::vector<CraftedEntry>& entries);

// Damages the entry's data in the archive: one byte in the middle of what
// its local header is followed by is changed, so that it no longer unpacks
// or fails its CRC.
void DamageEntryData(const QString& zipPath, const QString& entryName);

// Paths of files may hold names that are not UTF-8, as
// platform/file_name_bytes.h keeps them.

// SHA-256 of the file's bytes (empty when it cannot be read).
QByteArray Sha256OfFile(const QString& path);

// Every file under folder (recursively, hidden ones too, links to files
// too) with its SHA-256, by path relative to folder.
std::map<QString, QByteArray> FolderDigests(const QString& folder);

// Everything under folder (files, folders, links; recursively, hidden ones
// too), relative, sorted.
QStringList EverythingUnder(const QString& folder);

// Random bytes (incompressible) and Polish text (compressible), both the
// same for the same seed.
QByteArray RandomBytes(int size, quint32 seed);
QByteArray PolishText(int size);
