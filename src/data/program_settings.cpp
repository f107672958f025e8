/*
 * Defines the program-wide settings with their start values. ResetProgramSettings puts each one
 * back: the texts that start empty are cleared, both start options go back to true, the SMTP port
 * to 0, SSL and password saving to off, the breadcrumb separator to " |", and the settled password
 * state to its default.
 */
#include "data/program_settings.h"

QString gProgramFolder;
QString gTemplateDatabasePath;
QString gSettingsFolder;
QString gSettingsFile;
QString gDocumentsFolder;
QString gExportFolder;
QString gTempFolder;

QString gDatabasePath;
QString gBackupFolder;
QString gPdfViewerPath;
bool gCheckForUpdates = true;
bool gMaximizeAtStart = true;
QString gSmtpServer;
QString gSmtpUser;
QString gSmtpPassword;
int gSmtpPort = 0;
QString gSmtpSenderName;
QString gSmtpSenderAddress;
bool gSmtpUseSsl = false;
bool gSmtpSavePassword = false;
QString gSmtpCopyTo;
QString gEmailSubject;
QString gEmailBody;

SmtpPasswordSettled gSmtpPasswordSettled;

QString gCommandLineArchive;
QString gBreadcrumbSeparator = QStringLiteral(" |");
QString gProgramVersion;

void ResetProgramSettings() {
    // This list holds every text setting whose start value is empty; a new one must be added here,
    // or a test sees the value left by the test before it.
    for (QString* text :
         {&gProgramFolder, &gTemplateDatabasePath, &gSettingsFolder, &gSettingsFile, &gDocumentsFolder, &gExportFolder,
          &gTempFolder, &gDatabasePath, &gBackupFolder, &gPdfViewerPath, &gSmtpServer, &gSmtpUser, &gSmtpPassword,
          &gSmtpSenderName, &gSmtpSenderAddress, &gSmtpCopyTo, &gEmailSubject, &gEmailBody, &gCommandLineArchive, &gProgramVersion})
        text->clear();
    gCheckForUpdates = true;
    gMaximizeAtStart = true;
    gSmtpPort = 0;
    gSmtpUseSsl = false;
    gSmtpSavePassword = false;
    gBreadcrumbSeparator = QStringLiteral(" |");
    gSmtpPasswordSettled = {};
}
