#pragma once

#include <QString>

// The settings file "dk.ini" in gSettingsFolder and the settings values of
// data/program_settings.h.
//
// LoadSaveSettingsFile(true) reads every key into its global; a missing key or
// a malformed value gives the key's default:
//   [Baza]    Plik, BackupFolder, PDFEXE                       (texts, "")
//   [Ogolne]  SprawdzNowaWersja, MaxStart                      ("1"/"0", true)
//   [Poczta]  SMTPSerwer, SMTPUser, SMTPPass                   (texts, "")
//             SMTPPort                                         (587)
//             SMTPOd    "nazwa wysyłającego e-mail"
//             SMTPEmail "zwrotny adres e-mail"
//             gSMTPSSL, gSMTPZapiszHaslo                       (false)
//             SMTPKopiaDo                                      ("")
//             MailTemat, MailTresc  (line breaks decoded; empty ones become
//                                    the default subject and body)
// LoadSaveSettingsFile(false) writes them in the order Ogolne, Baza, Poczta,
// in one write of the whole file (IniFileUpdate): after a failure, or a kill
// in the middle, the file holds all the old values or all the new ones.
// The update check's [Aktualizacja] Sprawdz is left alone.
//
// The SMTP password is not written to the file: "SMTPPass" is written
// empty. With gSmtpSavePassword set it is kept in the desktop keyring (an item
// owned by the settings file's path), which a load reads it from; otherwise it
// serves this run only. A save asks the keyring only when the password or
// gSmtpSavePassword changed since the load or the last save that asked
// (gSmtpPasswordSettled): the changed password is stored, or the item removed
// when the password is no longer to be kept. When the keyring does not take
// the password (none answers, it stays locked, its prompt is cancelled or
// nobody answers it in time), the user is told why, gSmtpSavePassword is
// cleared and the password serves this run only. Every keyring call is bounded
// (platform/keyring.h).
// A password still found in the clear in the file (from an older version) is
// read and handed to the keyring at the load; the file keeps it until the
// keyring holds it, or until the user replaces it or no longer keeps it.
//
// A save that cannot be written (a full disk) is reported once, with the
// file's path and the reason; the old file stays as it was. Loading first
// removes temporary files an interrupted save left beside the file. Other
// errors reading the file, and the keyring's failures while loading, are
// ignored.
// TFormMainForm::LoadSaveSettings(bool) delegates here.
void LoadSaveSettingsFile(bool load);

// Line breaks in the mail templates, as the file keeps them on one line:
// CR LF <-> "#rn#", then lone CR <-> "#r#", then lone LF <-> "#n#".
QString EncodeMailLineBreaks(QString text);
QString DecodeMailLineBreaks(QString text);

// The templates a new mail gets when the settings hold none; "{name}" stands
// for the document's name.
QString DefaultEmailSubject();
QString DefaultEmailBody();

// The keyring item of the SMTP password: owner = the settings file's path.
inline constexpr const char* kSmtpPasswordSecretName = "SMTPPass";
