#include "windows/program_paths.h"

#include "data/program_settings.h"
#include "windows/settings_file.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <sys/stat.h>
#include <cerrno>

namespace {

QString withSlash(const QString& folder) {
    QString path = QDir::fromNativeSeparators(folder);
    if (!path.endsWith(QLatin1Char('/'))) path += QLatin1Char('/');
    return path;
}

// Creates the folder and its missing parents; every folder made here gets
// mode 0700. True when the folder exists afterwards.
bool createPrivateFolderPath(const QString& folder) {
    const QString clean = QDir::cleanPath(folder);
    const QStringList parts = clean.split(QLatin1Char('/'));
    QString path;
    for (int i = 0; i < parts.size(); ++i) {
        path += (i == 0 ? QString() : QStringLiteral("/")) + parts[i];
        if (path.isEmpty()) continue;  // the root of an absolute path
        if (::mkdir(QFile::encodeName(path).constData(), S_IRWXU) != 0 && errno != EEXIST) return false;
    }
    return QFileInfo(clean).isDir();
}

}  // namespace

void InitProgramPaths(const QString& programFolder) {
    gProgramFolder = withSlash(programFolder);
    gTemplateDatabasePath = gProgramFolder + QStringLiteral("baza.temp");
    if (!QFileInfo::exists(gTemplateDatabasePath)) gTemplateDatabasePath = gProgramFolder + QStringLiteral("baza.mdb");

    const QString config = withSlash(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation));
    const QString documents = withSlash(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation));
    const QString cache = withSlash(QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation));

    gTempFolder = cache + QStringLiteral("dokarium/Temp/");
    gSettingsFolder = config + QStringLiteral("velmora/dokarium/");
    gSettingsFile = gSettingsFolder + QStringLiteral("dk.ini");
    gDocumentsFolder = documents + QStringLiteral("Dokarium/");
    gExportFolder = gDocumentsFolder + QStringLiteral("Eksport/");

    if (!QFileInfo(gTempFolder).isDir() && !createPrivateFolderPath(gTempFolder)) gTempFolder = gDocumentsFolder;

    for (const QString& folder : {gSettingsFolder, gDocumentsFolder, gExportFolder}) QDir().mkpath(folder);
}

void InitPathsAndSettings() {
    InitProgramPaths(QCoreApplication::applicationDirPath());
    LoadSaveSettingsFile(true);
}

QString ArchiveFromArguments(const QStringList& arguments) {
    if (arguments.size() != 1) return {};
    const QString& path = arguments.first();
    if (!path.endsWith(QStringLiteral(".dkf"), Qt::CaseInsensitive)) return {};
    return QFileInfo(path).absoluteFilePath();
}
