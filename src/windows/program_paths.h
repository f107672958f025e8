#pragma once

#include <QString>
#include <QStringList>

// The program's folders. InitProgramPaths fills every folder and file
// global of data/program_settings.h and creates the folders:
//   gProgramFolder         programFolder (the executable's folder)
//   gTemplateDatabasePath  gProgramFolder + "baza.temp" when that file exists,
//                          else gProgramFolder + "baza.mdb"
//   gSettingsFolder        $XDG_CONFIG_HOME/velmora/dokarium/
//   gSettingsFile          gSettingsFolder + "dk.ini"
//   gDocumentsFolder       the XDG documents folder + "Dokarium/"
//   gExportFolder          gDocumentsFolder + "Eksport/"
//   gTempFolder            $XDG_CACHE_HOME/dokarium/Temp/, created with mode
//                          0700; gDocumentsFolder when it cannot be created
// The settings, documents and export folders are then created with their
// parents; a folder that cannot be created is not reported. Every folder
// value ends in "/".
//
// Short dates need no setting here: they are "dd-MM-yyyy" wherever the
// program writes or reads one (platform/dates.h).
void InitProgramPaths(const QString& programFolder);

// The main window's first-activation step: the folders, with the program
// folder being the running executable's, then the settings file is loaded
// (LoadSaveSettingsFile(true)). TFormMainForm::InitPaths() delegates here
// (its own name would hide a free function of the same name).
void InitPathsAndSettings();

// The archive named on the command line: the program's arguments (without the
// program itself) are one path ending in ".dkf" (any letter case), as a file
// manager passes it. That path made absolute, or empty for anything else.
QString ArchiveFromArguments(const QStringList& arguments);
