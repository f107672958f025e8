/*
 * Helpers for ZIP tests that lean on outside tools. Python scripts run through /usr/bin/python3
 * craft archives, damage them and read their central directories, with JSON on the pipes and
 * base64 for any raw bytes; zipinfo runs through RunTool. Folder walks use POSIX calls with
 * FileNameBytes and FileNameFromBytes, so names that are not UTF-8 survive, and regular files are
 * hashed with SHA-256. Two generators give fixed incompressible and compressible content.
 */
#include "support/zip_test_tools.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRandomGenerator>

#include "platform/file_name_bytes.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <gtest/gtest.h>

namespace {

// Reads a JSON list of entries from standard input and writes the archive.
constexpr const char* kCraftScript = R"(
import base64, json, struct, sys, zipfile
class RawName(zipfile.ZipInfo):
    # Stores the name's bytes as they are, without the UTF-8 flag.
    def _encodeFilenameFlags(self):
        return self.raw_name, self.flag_bits & ~0x800
entries = json.load(sys.stdin)
with zipfile.ZipFile(sys.argv[1], 'w', zipfile.ZIP_DEFLATED) as archive:
    for entry in entries:
        raw = base64.b64decode(entry['raw'])
        kind = RawName if raw else zipfile.ZipInfo
        info = kind(entry['name'] or raw.decode('latin-1'), date_time=(2020, 5, 17, 10, 30, 0))
        if raw:
            info.raw_name = raw
        info.create_system = entry['system']
        info.compress_type = zipfile.ZIP_DEFLATED
        mode = 0o120777 if entry['link'] else 0o100644
        info.external_attr = mode << 16
        archive.writestr(info, base64.b64decode(entry['content']))
        # A size beyond 32 bits goes into the central directory's ZIP64 record.
        if int(entry['declared']) > zipfile.ZIP64_LIMIT:
            archive.infolist()[-1].file_size = int(entry['declared'])
# Sizes that lie: the entry's size in both its headers replaced.
if any(0 <= int(entry['declared']) <= zipfile.ZIP64_LIMIT for entry in entries):
    with zipfile.ZipFile(sys.argv[1]) as archive:
        infos, at = archive.infolist(), archive.start_dir
    data = bytearray(open(sys.argv[1], 'rb').read())
    for entry, info in zip(entries, infos):
        if 0 <= int(entry['declared']) <= zipfile.ZIP64_LIMIT:
            struct.pack_into('<I', data, at + 24, int(entry['declared']))
            struct.pack_into('<I', data, info.header_offset + 22, int(entry['declared']))
        name, extra, comment = struct.unpack('<HHH', data[at + 28:at + 34])
        at += 46 + name + extra + comment
    open(sys.argv[1], 'wb').write(data)
)";

// Prints the central directory as JSON.
constexpr const char* kDirectoryScript = R"(
import base64, json, struct, sys, zipfile
def extra_ids(extra):
    ids, at = [], 0
    while at + 4 <= len(extra):
        field, size = struct.unpack('<HH', extra[at:at + 4])
        ids.append(field)
        at += 4 + size
    return ids
def raw_name(info):
    return base64.b64encode(info.orig_filename.encode('utf-8' if info.flag_bits & 0x800 else 'cp437')).decode()
with zipfile.ZipFile(sys.argv[1]) as archive:
    print(json.dumps([{'name': i.filename, 'raw': raw_name(i), 'flags': i.flag_bits, 'method': i.compress_type,
                       'system': i.create_system, 'attributes': i.external_attr, 'size': i.file_size,
                       'extra': extra_ids(i.extra)} for i in archive.infolist()]))
)";

// Flips the bits of one byte in the middle of an entry's stored data.
constexpr const char* kDamageScript = R"(
import base64, struct, sys, zipfile
def raw_name(info):
    return info.orig_filename.encode('utf-8' if info.flag_bits & 0x800 else 'cp437')
with zipfile.ZipFile(sys.argv[1]) as archive:
    info = next(i for i in archive.infolist() if raw_name(i) == base64.b64decode(sys.argv[2]))
data = bytearray(open(sys.argv[1], 'rb').read())
at = info.header_offset
name, extra = struct.unpack('<HH', data[at + 26:at + 30])
data[at + 30 + name + extra + info.compress_size // 2] ^= 0x55
open(sys.argv[1], 'wb').write(data)
)";

// Runs a Python script with the arguments, feeding it input; its output.
QByteArray runPython(const char* script, const QStringList& arguments, const QByteArray& input = {}) {
    QProcess python;
    // The script goes in through -c, so no file is written; the arguments follow it and reach the
    // script as sys.argv[1] onwards.
    python.start(QStringLiteral("/usr/bin/python3"),
                 QStringList{QStringLiteral("-c"), QString::fromLatin1(script)} + arguments);
    EXPECT_TRUE(python.waitForStarted(30000));
    // The input is written whole and the channel closed before waiting, so a script reading stdin
    // to its end (json.load) gets end-of-file; with empty input it is still closed.
    python.write(input);
    python.closeWriteChannel();
    EXPECT_TRUE(python.waitForFinished(60000));
    // These are EXPECTs, not ASSERTs: the test is marked failed but goes on with whatever output
    // there was, often none.
    EXPECT_EQ(python.exitCode(), 0) << python.readAllStandardError().toStdString();
    return python.readAllStandardOutput();
}

}  // namespace

std::vector<ZipDirectoryEntry> ReadZipDirectory(const QString& zipPath) {
    std::vector<ZipDirectoryEntry> entries;
    // A failed script leaves empty output, which parses to an empty array and so to an empty
    // result.
    for (const QJsonValue value : QJsonDocument::fromJson(runPython(kDirectoryScript, {zipPath})).array()) {
        const QJsonObject item = value.toObject();
        ZipDirectoryEntry entry;
        entry.name = item[QStringLiteral("name")].toString();
        // The script re-encodes the stored name in the encoding the 0x800 flag picks (UTF-8, else
        // cp437), so these are the name's bytes as stored.
        entry.rawName = QByteArray::fromBase64(item[QStringLiteral("raw")].toString().toLatin1());
        entry.flagBits = item[QStringLiteral("flags")].toInt();
        entry.compressType = item[QStringLiteral("method")].toInt();
        entry.createSystem = item[QStringLiteral("system")].toInt();
        // A link's attribute word (0o120777 << 16) and a ZIP64 size are beyond int's range, so
        // they are read through double, which holds integers up to 2^53 exactly.
        entry.externalAttributes = static_cast<quint32>(item[QStringLiteral("attributes")].toDouble());
        entry.size = static_cast<qint64>(item[QStringLiteral("size")].toDouble());
        for (const QJsonValue id : item[QStringLiteral("extra")].toArray()) entry.extraFieldIds << id.toInt();
        entries.push_back(entry);
    }
    return entries;
}

ToolRun RunTool(const QString& program, const QStringList& arguments, const QString& workingFolder) {
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    // With an empty folder the tool inherits the test program's working directory.
    if (!workingFolder.isEmpty()) process.setWorkingDirectory(workingFolder);
    process.start(program, arguments);
    ToolRun run;
    if (!process.waitForStarted(30000) || !process.waitForFinished(300000)) return run;
    run.output = QString::fromUtf8(process.readAll());
    run.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    return run;
}

QStringList ZipEntryNames(const QString& zipPath) {
    const ToolRun run = RunTool(QStringLiteral("zipinfo"), {QStringLiteral("-1"), zipPath});
    EXPECT_EQ(run.exitCode, 0) << run.output.toStdString();
    // zipinfo -1 prints one name a line; SkipEmptyParts drops the empty piece after the last
    // newline.
    return run.output.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

// content and rawName go as base64 so that any bytes pass. An empty rawName becomes an empty
// string, which the script reads as falsy and so uses name. An unset declaredSize goes as -1,
// which both of the script's size tests (0 to ZIP64_LIMIT, above ZIP64_LIMIT) skip.
void MakeCraftedZip(const QString& zipPath, const std::vector<CraftedEntry>& entries) {
    QJsonArray list;
    for (const CraftedEntry& entry : entries)
        list.append(QJsonObject{{QStringLiteral("name"), entry.name},
                                {QStringLiteral("content"), QString::fromLatin1(entry.content.toBase64())},
                                {QStringLiteral("link"), entry.symbolicLink},
                                {QStringLiteral("raw"), QString::fromLatin1(entry.rawName.toBase64())},
                                {QStringLiteral("system"), entry.createSystem},
                                {QStringLiteral("declared"),
                                 entry.declaredSize ? QString::number(*entry.declaredSize) : QStringLiteral("-1")}});
    // A declared size up to ZIP64_LIMIT is patched into the uncompressed-size field of both
    // headers (central record +24, local header +22). The script steps through the central records
    // by 46 bytes plus their name, extra and comment lengths. A larger size is set on the ZipInfo
    // before the archive closes, so zipfile writes it to a ZIP64 extra field.
    runPython(kCraftScript, {zipPath}, QJsonDocument(list).toJson());
}

void DamageEntryData(const QString& zipPath, const QString& entryName) {
    // The entry is matched by its stored name bytes. If no entry matches, next() raises, the
    // script exits non-zero and the test fails. The xor 0x55 lands half the compressed size past
    // the local header's 30 fixed bytes, name and extra.
    runPython(kDamageScript, {zipPath, QString::fromLatin1(FileNameBytes(entryName).toBase64())});
}

QByteArray Sha256OfFile(const QString& path) {
    // Opening by the name's bytes reaches names that QFile could not spell. QFile takes the
    // descriptor and closes it (AutoCloseHandle). On failure the result is empty; a digest is 64
    // hex characters.
    const int fd = ::open(FileNameBytes(path).constData(), O_RDONLY | O_CLOEXEC);
    QFile file;
    if (fd < 0 || !file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) return {};
    QCryptographicHash hash(QCryptographicHash::Sha256);
    hash.addData(&file);
    return hash.result().toHex();
}

namespace {

// Everything under the folder, recursively (links not followed), relative,
// as the disk names it, each marked when it is a file (or a link to one):
// Qt's own listing skips names that are not UTF-8, kept here as
// FileNameFromBytes keeps them.
void listUnder(const QByteArray& folder, const QString& relative, std::vector<std::pair<QString, bool>>& found) {
    DIR* dir = ::opendir(folder.constData());
    // An unreadable folder adds nothing below itself, though its parent has already listed it.
    if (!dir) return;
    // readdir gives the disk's order; callers sort (the map in FolderDigests, sort() in
    // EverythingUnder).
    while (const dirent* entry = ::readdir(dir)) {
        const QByteArray name(entry->d_name);
        if (name == "." || name == "..") continue;
        const QByteArray path = folder + '/' + name;
        const QString entryRelative =
            (relative.isEmpty() ? QString() : relative + QLatin1Char('/')) + FileNameFromBytes(name);
        struct stat link {};
        struct stat target {};
        // lstat decides recursion, so a link to a folder is listed but not entered and cannot
        // loop. stat follows links, so a link to a regular file counts as a file, while a broken
        // link does not.
        const bool isFolder = ::lstat(path.constData(), &link) == 0 && S_ISDIR(link.st_mode);
        found.push_back({entryRelative, ::stat(path.constData(), &target) == 0 && S_ISREG(target.st_mode)});
        if (isFolder) listUnder(path, entryRelative, found);
    }
    ::closedir(dir);
}

}  // namespace

std::map<QString, QByteArray> FolderDigests(const QString& folder) {
    std::vector<std::pair<QString, bool>> found;
    listUnder(FileNameBytes(folder), {}, found);
    std::map<QString, QByteArray> digests;
    // A listed file that cannot be read still gets a key, with an empty digest.
    for (const auto& [path, isFile] : found)
        if (isFile) digests[path] = Sha256OfFile(folder + QLatin1Char('/') + path);
    return digests;
}

QStringList EverythingUnder(const QString& folder) {
    std::vector<std::pair<QString, bool>> found;
    listUnder(FileNameBytes(folder), {}, found);
    QStringList names;
    for (const auto& [path, isFile] : found) names << path;
    // QStringList::sort compares UTF-16 code units, not by locale.
    names.sort();
    return names;
}

QByteArray RandomBytes(int size, quint32 seed) {
    QRandomGenerator random(seed);
    QByteArray bytes(size, Qt::Uninitialized);
    // Only the low byte of each 32-bit value is used; the same seed and size give the same bytes
    // on every run.
    for (char& byte : bytes) byte = static_cast<char>(random.generate() & 0xff);
    return bytes;
}

QByteArray PolishText(int size) {
    static const QByteArray line =
        QStringLiteral("Faktura nr %1 za energię elektryczną, zażółć gęślą jaźń; termin płatności 14 dni.\n").toUtf8();
    QByteArray text;
    // Numbered lines (0, 1, ...) are appended until size is reached, then the text is cut to
    // exactly size. The cut may split a multi-byte character, and a size of zero or less gives an
    // empty text.
    for (int n = 0; text.size() < size; ++n) text += QString::fromUtf8(line).arg(n).toUtf8();
    text.truncate(size);
    return text;
}
