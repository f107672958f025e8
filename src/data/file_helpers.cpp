/*
 * Builds and checks paths for stored files and for copies made for mail. Stored-name checks guard
 * every path built from a name read from a database, the name and extension helpers work on the
 * part after the last "/", and CopyFileToTemp joins a sanitized name, a number and a lower-case
 * extension into the target it copies to.
 */
#include "data/file_helpers.h"

#include "data/archive_model.h"
#include "platform/private_files.h"

#include <array>

namespace {

// Index just after the last "/", or 0 when there is none (lastIndexOf gives -1); for "/a/b.txt" it
// is 3.
qsizetype FileNameStart(const QString& path) {
    return path.lastIndexOf(QLatin1Char('/')) + 1;
}

// Only ASCII letters change, as the extension tests are meant for ASCII
// extensions; other letters stay as they are.
QString AsciiCase(QString text, bool upper) {
    for (QChar& c : text) {
        const char16_t u = c.unicode();
        if (upper && u >= u'a' && u <= u'z') c = QChar(u - u'a' + u'A');
        if (!upper && u >= u'A' && u <= u'Z') c = QChar(u - u'A' + u'a');
    }
    return text;
}

}  // namespace

QString AttachmentFolder() {
    Q_ASSERT(gModel);
    return gModel->FilesFolder;
}

bool IsStoredFileName(const QString& name) {
    return !name.isEmpty() && name != QLatin1String(".") && name != QLatin1String("..") &&
           !name.contains(QLatin1Char('/'));
}

QString StoredFilePath(const QString& storedName) {
    return IsStoredFileName(storedName) ? AttachmentFolder() + storedName : QString();
}

QString FileExtension(const QString& path) {
    // A dot counts only at or after the file name's start, so "/a.b/c" gives "" because its dot is
    // in a folder, while "/a/.profile" gives ".profile".
    const qsizetype dot = path.lastIndexOf(QLatin1Char('.'));
    return dot >= FileNameStart(path) ? path.mid(dot) : QString();
}

QString SanitizeFileName(const QString& text) {
    // Each match is replaced in place by one character, so the text keeps its length.
    static constexpr std::array<char16_t, 9> kForbidden = {u'\\', u'/', u':', u'*', u'?', u'"', u'<', u'>', u'|'};
    QString result = text;
    for (QChar& c : result) {
        for (char16_t forbidden : kForbidden) {
            if (c.unicode() == forbidden) c = QLatin1Char('_');
        }
    }
    return result;
}

QString FileNameWithoutExt(const QString& path) {
    // Searching only the file name keeps dots in folder names out, so "/a.b/c" gives "c".
    const QString name = path.mid(FileNameStart(path));
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    return dot >= 0 ? name.left(dot) : name;
}

bool IsImageFileName(const QString& path) {
    static const std::array<QString, 7> kImageExtensions = {
        QStringLiteral(".JPG"), QStringLiteral(".JPEG"), QStringLiteral(".GIF"), QStringLiteral(".BMP"),
        QStringLiteral(".PNG"), QStringLiteral(".TIFF"), QStringLiteral(".TIF")};
    // Upper-casing ASCII letters only lets ".jpg" and ".Jpg" match ".JPG".
    const QString extension = AsciiCase(FileExtension(path), true);
    for (const QString& image : kImageExtensions) {
        if (extension == image) return true;
    }
    return false;
}

QString CopyFileToTemp(const QString& folder, int number, const QString& name, const QString& sourcePath,
                       FailureCause* failure) {
    // For name "Umowa: 1", number 3 and source "/x/SKAN.PDF", the target is folder + "Umowa_
    // 1_3.pdf".
    const QString target = folder + SanitizeFileName(name) + QLatin1Char('_') + QString::number(number) +
                           AsciiCase(FileExtension(sourcePath), false);
    int error = 0;
    // The cause comes only from the error code that CopyToNewFile fills in; the target path is
    // returned either way.
    CopyToNewFile(sourcePath, target, &error);
    if (failure) *failure = CauseOfSystemError(error);
    return target;
}
