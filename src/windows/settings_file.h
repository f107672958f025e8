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
// The SMTP password is never written to the file: "SMTPPass" is written
// empty. With gSmtpSavePassword set it goes into the desktop keyring (an item
// owned by the settings file's path); otherwise any stored one is removed
// and the password serves this run only. A password still found in the
// clear in the file (from an older version) is read, and the next save moves
// it into the keyring (when it is to be kept) and blanks the key.
// When no keyring answers, the password serves this run only.
//
// A save that cannot be written (a full disk) is reported once, with the
// file's path and the reason; the old file stays as it was. Loading first
// removes temporary files an interrupted save left beside the file. Other
// errors reading the file, and errors of the keyring, are ignored.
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
