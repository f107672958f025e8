#include "platform/ini_file.h"

#include "platform/whole_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <optional>

namespace {

const QByteArray kUtf8Signature("\xEF\xBB\xBF");

bool sameName(const QString& a, const QString& b) {
    return a.trimmed().compare(b.trimmed(), Qt::CaseInsensitive) == 0;
}

// The section name of a "[Section]" line, or nothing for other lines.
std::optional<QString> sectionOf(const QString& line) {
    const QString trimmed = line.trimmed();
    if (!trimmed.startsWith(QLatin1Char('['))) return std::nullopt;
    const qsizetype close = trimmed.indexOf(QLatin1Char(']'));
    return (close < 0 ? trimmed.mid(1) : trimmed.mid(1, close - 1)).trimmed();
}

// The file's lines; a missing file has none. Nothing when the file exists
// but cannot be read (a write must then not replace it).
std::optional<QStringList> readLines(const QString& path) {
    QFile file(path);
    if (path.isEmpty() || !file.exists()) return QStringList();
    if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
    QByteArray bytes = file.readAll();
    if (bytes.startsWith(kUtf8Signature)) bytes.remove(0, kUtf8Signature.size());
    QStringList lines = QString::fromUtf8(bytes).split(QLatin1Char('\n'));
    for (QString& line : lines)
        if (line.endsWith(QLatin1Char('\r'))) line.chop(1);
    if (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();
    return lines;
}

// Where a key stands: the line of its section header (-1 when the section is
// missing), the line of the key itself (-1 when missing) and the last line
// that belongs to the section's content.
struct KeyPlace {
    int sectionLine = -1;
    int keyLine = -1;
    int lastContentLine = -1;
};

KeyPlace findKey(const QStringList& lines, const QString& section, const QString& key) {
    KeyPlace place;
    bool inSection = false;
    for (int i = 0; i < lines.size(); ++i) {
        if (const auto name = sectionOf(lines[i])) {
            // The first section of that name is the one read and written.
            if (inSection) break;
            inSection = sameName(*name, section);
            if (inSection) place.sectionLine = place.lastContentLine = i;
            continue;
        }
        if (!inSection) continue;
        if (!lines[i].trimmed().isEmpty()) place.lastContentLine = i;
        const qsizetype equals = lines[i].indexOf(QLatin1Char('='));
        if (equals > 0 && sameName(lines[i].left(equals), key)) {
            place.keyLine = i;
            break;
        }
    }
    return place;
}

// Writes the whole file anew (WholeFile: a private temporary file beside it,
// synced to the disk, then renamed over the old one). False, with the old
// file as it was and *systemError saying why (errno), when any step fails.
bool writeLines(const QString& path, const QStringList& lines, int* systemError = nullptr) {
    const auto fail = [systemError](int error) {
        if (systemError != nullptr) *systemError = error;
        return false;
    };
    if (path.isEmpty()) return fail(ENOENT);
    QByteArray bytes;
    for (const QString& line : lines) {
        bytes += line.toUtf8();
        bytes += '\n';
    }
    WholeFile file;
    if (!file.Open(path, FileDurability::Synced, S_IRUSR | S_IWUSR)) return fail(file.Error());
    if (!file.Write(bytes.constData(), size_t(bytes.size())) || !file.Commit()) return fail(file.Error());
    return true;
}

// A value must stay on its one line.
QString oneLine(QString value) {
    value.replace(QLatin1Char('\r'), QLatin1Char(' '));
    value.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return value;
}

// Sets the key's value in the lines, making the section and the key when
// they are missing.
void setValue(QStringList& lines, const QString& section, const QString& key, const QString& value) {
    const KeyPlace place = findKey(lines, section, key);
    const QString safeValue = oneLine(value);
    if (place.keyLine >= 0) {
        const QString& line = lines[place.keyLine];
        lines[place.keyLine] = line.left(line.indexOf(QLatin1Char('='))) + QLatin1Char('=') + safeValue;
    } else if (place.sectionLine >= 0) {
        lines.insert(place.lastContentLine + 1, key + QLatin1Char('=') + safeValue);
    } else {
        if (!lines.isEmpty() && !lines.last().trimmed().isEmpty()) lines << QString();
        lines << QLatin1Char('[') + section + QLatin1Char(']') << key + QLatin1Char('=') + safeValue;
    }
}

}  // namespace

IniFile::IniFile(QString path) : Path_(std::move(path)) {}

QString IniFile::ReadString(const QString& section, const QString& key, const QString& defaultValue) const {
    const QStringList lines = readLines(Path_).value_or(QStringList());
    const KeyPlace place = findKey(lines, section, key);
    if (place.keyLine < 0) return defaultValue;
    const QString& line = lines[place.keyLine];
    QString value = line.mid(line.indexOf(QLatin1Char('=')) + 1);
    if (value.size() > kMaxValueLength) {
        value.truncate(kMaxValueLength);
        // Never end on half of a surrogate pair.
        if (value.back().isHighSurrogate()) value.chop(1);
    }
    return value;
}

int IniFile::ReadInteger(const QString& section, const QString& key, int defaultValue) const {
    bool ok = false;
    const int value = ReadString(section, key, QString()).toInt(&ok, 10);
    return ok ? value : defaultValue;
}

bool IniFile::ReadBool(const QString& section, const QString& key, bool defaultValue) const {
    return ReadInteger(section, key, defaultValue ? 1 : 0) != 0;
}

bool IniFile::WriteString(const QString& section, const QString& key, const QString& value) {
    IniFileUpdate update(*this);
    update.WriteString(section, key, value);
    return update.Commit();
}

bool IniFile::WriteInteger(const QString& section, const QString& key, int value) {
    return WriteString(section, key, QString::number(value));
}

bool IniFile::WriteBool(const QString& section, const QString& key, bool value) {
    return WriteString(section, key, value ? QStringLiteral("1") : QStringLiteral("0"));
}

void IniFile::RemoveStrayTemporaries() const {
    const QFileInfo file(Path_);
    if (Path_.isEmpty()) return;
    // Only names WholeFile makes from this file's name: nothing else is touched.
    const QString prefix = file.fileName() + QLatin1Char('.');
    const QDir folder = file.absoluteDir();
    for (const QString& name : folder.entryList({prefix + QStringLiteral("??????")}, QDir::Files | QDir::Hidden)) {
        const QStringView tail = QStringView(name).sliced(prefix.size());
        const bool ours = std::all_of(tail.begin(), tail.end(), [](QChar c) {
            return (c >= QLatin1Char('a') && c <= QLatin1Char('z')) ||
                   (c >= QLatin1Char('A') && c <= QLatin1Char('Z')) || (c >= QLatin1Char('0') && c <= QLatin1Char('9'));
        });
        if (ours) QFile::remove(folder.filePath(name));
    }
}

IniFileUpdate::IniFileUpdate(const IniFile& file) : Path_(file.Path()) {
    std::optional<QStringList> read = readLines(Path_);
    Readable_ = read.has_value();
    if (read) Lines_ = std::move(*read);
}

void IniFileUpdate::WriteString(const QString& section, const QString& key, const QString& value) {
    setValue(Lines_, section, key, value);
}

void IniFileUpdate::WriteInteger(const QString& section, const QString& key, int value) {
    WriteString(section, key, QString::number(value));
}

void IniFileUpdate::WriteBool(const QString& section, const QString& key, bool value) {
    WriteString(section, key, value ? QStringLiteral("1") : QStringLiteral("0"));
}

bool IniFileUpdate::Commit(int* systemError) {
    if (!Readable_) {
        // Writing would replace a file whose other lines were never read.
        if (systemError != nullptr) *systemError = EACCES;
        return false;
    }
    return writeLines(Path_, Lines_, systemError);
}
