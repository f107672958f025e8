/*
 * Turns the executable's folder and the platform's standard locations into the program's folder
 * and file paths, kept in globals, and creates the folders. InitPathsAndSettings runs that step
 * before reading the settings file, whose own path is one of those globals; ArchiveFromArguments
 * picks an archive path out of the command line.
 */
#include "windows/program_paths.h"

#include "data/program_settings.h"
#include "platform/private_files.h"
#include "windows/settings_file.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

namespace {

// Uses '/' throughout and adds a trailing '/' only when missing, so "/opt/app" and "/opt/app/"
// both give "/opt/app/" and file names can be appended directly.
QString withSlash(const QString& folder) {
    QString path = QDir::fromNativeSeparators(folder);
    if (!path.endsWith(QLatin1Char('/'))) path += QLatin1Char('/');
    return path;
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

    // The temporary folder holds copies of the user's documents: the user's
    // alone, also when it was there before with a wider mode.
    if (CreatePrivateFolderPath(gTempFolder))
        QFile::setPermissions(gTempFolder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    else
        gTempFolder = gDocumentsFolder;

    for (const QString& folder : {gSettingsFolder, gDocumentsFolder, gExportFolder}) QDir().mkpath(folder);
}

void InitPathsAndSettings() {
    InitProgramPaths(QCoreApplication::applicationDirPath());
    LoadSaveSettingsFile(true);
}

// Started in /home/u with the single argument "notes.DKF", it returns "/home/u/notes.DKF"; two
// arguments or another extension give an empty string.
QString ArchiveFromArguments(const QStringList& arguments) {
    if (arguments.size() != 1) return {};
    const QString& path = arguments.first();
    if (!path.endsWith(QStringLiteral(".dkf"), Qt::CaseInsensitive)) return {};
    return QFileInfo(path).absoluteFilePath();
}
