#include "windows/settings_file.h"

#include "data/program_settings.h"
#include "lang/failure_reason.h"
#include "lang/keyring_failure.h"
#include "lang/lang_admin.h"
#include "platform/ini_file.h"
#include "platform/keyring.h"
#include "platform/ui.h"
#include "windows/busy_cursor.h"

#include <QStringList>

namespace {

const QString kBaza = QStringLiteral("Baza");
const QString kOgolne = QStringLiteral("Ogolne");
const QString kPoczta = QStringLiteral("Poczta");

const QString kCrLf = QStringLiteral("\r\n");
const QString kCr = QStringLiteral("\r");
const QString kLf = QStringLiteral("\n");
const QString kCrLfCode = QStringLiteral("#rn#");
const QString kCrCode = QStringLiteral("#r#");
const QString kLfCode = QStringLiteral("#n#");

QString secretName() {
    return QString::fromLatin1(kSmtpPasswordSecretName);
}

QString secretLabel() {
    return QStringLiteral("Dokarium: hasło serwera SMTP");
}

// After the settings are read: a password to be kept comes from the keyring,
// or, written in the clear by an older version, moves into it. The file keeps
// such a password until the keyring holds it.
void settleLoadedSmtpPassword(const QString& inClear) {
    gSmtpPasswordSettled = {gSmtpSavePassword, gSmtpPassword, {}};
    if (!gSmtpSavePassword) return;
    if (!inClear.isEmpty()) {
        const BusyCursor busy;
        if (KeyringStore(gSettingsFile, secretName(), secretLabel(), inClear) != KeyringStatus::Done)
            gSmtpPasswordSettled.inClearInFile = inClear;
        return;
    }
    const BusyCursor busy;
    const KeyringLookup stored = KeyringFind(gSettingsFile, secretName());
    if (stored.status != KeyringStatus::Found) return;
    gSmtpPassword = stored.secret;
    gSmtpPasswordSettled.password = stored.secret;
}

// Before the settings are written: a password that changed, or is no longer
// to be kept, goes into the keyring or out of it. A password the keyring does
// not take serves this run only ("Zapisz hasło" is then unticked), and the
// user is told why. Nothing changed: the keyring is not asked.
void settleSmtpPasswordToSave() {
    SmtpPasswordSettled& settled = gSmtpPasswordSettled;
    if (gSmtpSavePassword == settled.keep && gSmtpPassword == settled.password) return;
    // What the file may still hold in the clear is the old password, or one
    // no longer to be kept.
    settled.inClearInFile.clear();
    if (gSmtpSavePassword && !gSmtpPassword.isEmpty()) {
        KeyringStatus status = KeyringStatus::Done;
        {
            const BusyCursor busy;
            status = KeyringStore(gSettingsFile, secretName(), secretLabel(), gSmtpPassword);
        }
        if (status != KeyringStatus::Done) {
            gSmtpSavePassword = false;
            const QString kom = QStringLiteral("KOM");
            ui().ShowMessage(
                WithFailureCause(gLangAdmin.Text(kom, QStringLiteral("Nie można zapisać hasła SMTP w systemowym "
                                                                     "magazynie haseł")),
                                 CauseOfKeyringStatus(status)) +
                QStringLiteral(".\n\n") +
                gLangAdmin.Text(kom, QStringLiteral("Hasło będzie używane tylko do zamknięcia programu.")));
        }
    } else if (settled.keep) {
        // A password not to be kept is not looked for at the next start; one
        // the keyring would not remove now stays unused there.
        const BusyCursor busy;
        KeyringRemove(gSettingsFile, secretName());
    }
    settled.keep = gSmtpSavePassword;
    settled.password = gSmtpPassword;
}

void loadSettings() {
    const IniFile ini(gSettingsFile);
    ini.RemoveStrayTemporaries();
    gDatabasePath = ini.ReadString(kBaza, QStringLiteral("Plik"), QString());
    gCheckForUpdates = ini.ReadBool(kOgolne, QStringLiteral("SprawdzNowaWersja"), true);
    gMaximizeAtStart = ini.ReadBool(kOgolne, QStringLiteral("MaxStart"), true);
    gBackupFolder = ini.ReadString(kBaza, QStringLiteral("BackupFolder"), QString());
    gPdfViewerPath = ini.ReadString(kBaza, QStringLiteral("PDFEXE"), QString());
    gSmtpServer = ini.ReadString(kPoczta, QStringLiteral("SMTPSerwer"), QString());
    gSmtpUser = ini.ReadString(kPoczta, QStringLiteral("SMTPUser"), QString());
    // Only files of older versions hold a password here.
    const QString inClear = ini.ReadString(kPoczta, QStringLiteral("SMTPPass"), QString());
    gSmtpPassword = inClear;
    gSmtpPort = ini.ReadInteger(kPoczta, QStringLiteral("SMTPPort"), 587);
    gSmtpSenderName = ini.ReadString(kPoczta, QStringLiteral("SMTPOd"), QStringLiteral("nazwa wysyłającego e-mail"));
    gSmtpSenderAddress = ini.ReadString(kPoczta, QStringLiteral("SMTPEmail"), QStringLiteral("zwrotny adres e-mail"));
    gSmtpUseSsl = ini.ReadBool(kPoczta, QStringLiteral("gSMTPSSL"), false);
    gSmtpSavePassword = ini.ReadBool(kPoczta, QStringLiteral("gSMTPZapiszHaslo"), false);
    gSmtpCopyTo = ini.ReadString(kPoczta, QStringLiteral("SMTPKopiaDo"), QString());

    gEmailSubject = DecodeMailLineBreaks(ini.ReadString(kPoczta, QStringLiteral("MailTemat"), QString()));
    gEmailBody = DecodeMailLineBreaks(ini.ReadString(kPoczta, QStringLiteral("MailTresc"), QString()));
    if (gEmailSubject.isEmpty()) gEmailSubject = DefaultEmailSubject();
    if (gEmailBody.isEmpty()) gEmailBody = DefaultEmailBody();

    settleLoadedSmtpPassword(inClear);
}

void saveSettings() {
    // First the keyring, whose refusal unticks "Zapisz hasło" in the file too.
    settleSmtpPasswordToSave();
    // One write of the whole file: it holds either every new value or, when
    // it cannot be written, every old one.
    IniFileUpdate ini{IniFile(gSettingsFile)};
    ini.WriteBool(kOgolne, QStringLiteral("SprawdzNowaWersja"), gCheckForUpdates);
    ini.WriteBool(kOgolne, QStringLiteral("MaxStart"), gMaximizeAtStart);

    ini.WriteString(kBaza, QStringLiteral("Plik"), gDatabasePath);
    ini.WriteString(kBaza, QStringLiteral("BackupFolder"), gBackupFolder);
    ini.WriteString(kBaza, QStringLiteral("PDFEXE"), gPdfViewerPath);

    ini.WriteString(kPoczta, QStringLiteral("SMTPSerwer"), gSmtpServer);
    ini.WriteString(kPoczta, QStringLiteral("SMTPUser"), gSmtpUser);
    ini.WriteInteger(kPoczta, QStringLiteral("SMTPPort"), gSmtpPort);
    ini.WriteBool(kPoczta, QStringLiteral("gSMTPSSL"), gSmtpUseSsl);
    ini.WriteBool(kPoczta, QStringLiteral("gSMTPZapiszHaslo"), gSmtpSavePassword);
    ini.WriteString(kPoczta, QStringLiteral("SMTPPass"), gSmtpPasswordSettled.inClearInFile);
    ini.WriteString(kPoczta, QStringLiteral("SMTPOd"), gSmtpSenderName);
    ini.WriteString(kPoczta, QStringLiteral("SMTPEmail"), gSmtpSenderAddress);
    ini.WriteString(kPoczta, QStringLiteral("SMTPKopiaDo"), gSmtpCopyTo);
    ini.WriteString(kPoczta, QStringLiteral("MailTemat"), EncodeMailLineBreaks(gEmailSubject));
    ini.WriteString(kPoczta, QStringLiteral("MailTresc"), EncodeMailLineBreaks(gEmailBody));
    int error = 0;
    if (!ini.Commit(&error))
        ui().ShowMessage(gLangAdmin.Text(QStringLiteral("KOM"), QStringLiteral("Nie można zapisać ustawień")) +
                         QStringLiteral(":\n\n") + WithFailureCause(gSettingsFile, CauseOfSystemError(error)));
}

}  // namespace

void LoadSaveSettingsFile(bool load) {
    if (load)
        loadSettings();
    else
        saveSettings();
}

QString EncodeMailLineBreaks(QString text) {
    return text.replace(kCrLf, kCrLfCode).replace(kCr, kCrCode).replace(kLf, kLfCode);
}

QString DecodeMailLineBreaks(QString text) {
    return text.replace(kCrLfCode, kCrLf).replace(kCrCode, kCr).replace(kLfCode, kLf);
}

QString DefaultEmailSubject() {
    return QStringLiteral("Informacja dotycząca dokumentu: {name}");
}

QString DefaultEmailBody() {
    QStringList lines;
    lines << QStringLiteral("Witam,") << QString()
          << QStringLiteral("W załączeniu przesyłam załączniki dotyczące dokumentu: {name}.") << QString()
          << QStringLiteral("Pozdrawiam,")
          << QStringLiteral("(zmień domyślną treść stopki na formularzu Ustawienia programu)");
    return lines.join(kCrLf);
}
