#pragma once

#include <QString>

// Program-wide folders and settings values. They exist with their initial
// values from program start; the main window's first activation works out the
// folders and loads the settings file into them, and closing the main window
// writes them back. Every folder value ends in "/".

// Folders and files (empty until worked out at the first activation).
extern QString gProgramFolder;         // folder of the executable
extern QString gTemplateDatabasePath;  // empty database copied for a new archive
extern QString gSettingsFolder;        // $XDG_CONFIG_HOME/velmora/dokarium/
extern QString gSettingsFile;          // gSettingsFolder + "dk.ini"
extern QString gDocumentsFolder;       // XDG documents + "Dokarium/"
extern QString gExportFolder;          // gDocumentsFolder + "Eksport/"
extern QString gTempFolder;            // $XDG_CACHE_HOME/dokarium/Temp/

// Values stored in the settings file.
extern QString gDatabasePath;
extern QString gBackupFolder;
extern QString gPdfViewerPath;
extern bool gCheckForUpdates;
extern bool gMaximizeAtStart;
extern QString gSmtpServer;
extern QString gSmtpUser;
extern QString gSmtpPassword;
extern int gSmtpPort;
extern QString gSmtpSenderName;
extern QString gSmtpSenderAddress;
extern bool gSmtpUseSsl;
extern bool gSmtpSavePassword;
extern QString gSmtpCopyTo;
extern QString gEmailSubject;
extern QString gEmailBody;

// Values that are not stored.
extern QString gCommandLineArchive;   // a .dkf archive the program was started with, opened instead of gDatabasePath
extern QString gBreadcrumbSeparator;  // " |"
extern QString gProgramVersion;       // set by the main window: "1.1.2.0"

// The SMTP password outside memory, as this run last settled it: at the load
// of the settings file and at each save that asked the keyring. A save asks
// the keyring only when gSmtpSavePassword or gSmtpPassword differ from `keep`
// and `password` here, never merely because it writes the file.
struct SmtpPasswordSettled {
    bool keep = false;  // the keyring may hold a password for the settings file
    QString password;   // gSmtpPassword at that moment
    // The password as an older version wrote it into the settings file in the
    // clear; it stays there until the keyring holds it (or the user replaces
    // it, or no longer keeps it). Empty otherwise.
    QString inClearInFile;
};
extern SmtpPasswordSettled gSmtpPasswordSettled;

// Puts every value above back to its initial value (as at program start).
// Used between tests.
void ResetProgramSettings();
