#pragma once

#include "data/doc_files.h"
#include "lang/failure_reason.h"
#include "output/smtp_transfer.h"
#include "windows/controls/modal_dialog.h"

#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

class LabelledEdit;
class MailSendJob;
class QCheckBox;
class QGroupBox;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QTabWidget;

// "Wyślij wiadomość": one e-mail message, optionally with a document's files
// and its scans and photos attached (as copies in the temporary folder, the
// photos as they are or converted to PDF). Each use: fill Documents and
// Photos, Prepare, a modal run. Several messages can be sent in one showing.
// The transfer runs off the window thread (MailSendJob); while it runs,
// "Wyślij", "Wybierz" and "Ustawienia poczty e-mail ..." do nothing, "Stop"
// shows and ends it, and leaving the window ("Zamknij", Escape, the close
// box) asks whether to stop sending: "Yes" ends the transfer at once and
// closes the window.
class TFormSendMail : public ModalDialog {
    Q_OBJECT
public:
    explicit TFormSendMail(QWidget* parent = nullptr);
    ~TFormSendMail() override;

    // Empties the recipient and the body, puts the settings' copy address
    // into "Kopia do", counts the attachments in the group's caption, and
    // fills the body (and, unless `withoutAttachments`, the subject) from
    // the settings' templates with "{name}" replaced by the document's name.
    void Prepare(const QString& documentName, bool withoutAttachments);

    // True while a message is being sent.
    bool Sending() const { return SendingNow; }

    // "Wyślij": checks the fields, copies the attachments, starts the
    // transfer; the outcome is shown when it ends (SendingDone follows).
    void Button2Click();
    // "Zamknij".
    void Button1Click();
    // "Stop": ends the transfer; shown only while sending.
    void Button5Click();
    // "Wybierz": a person's e-mail address from the persons' dictionary.
    void Button3Click();
    // "Ustawienia poczty e-mail ...": the settings dialog on its e-mail tab.
    void Button4Click();
    // The two PDF choices are enabled while conversion is checked.
    void AdvOfficeCheckBoxDoPlikuPDFClick();

    void reject() override;

    P_DocFiles Documents;  // document files to attach, filled by the caller
    P_DocFiles Photos;     // scans and photos to attach, filled by the caller
    QString DocumentName;  // given to Prepare; "" for a message without a document

    // A file of CA certificates trusted instead of the system's store (tests).
    QString TrustedCaFile;
    // How long a transfer may take (tests set short ones).
    SmtpTimeLimits TimeLimits;

    QTabWidget* PageControl1 = nullptr;
    QWidget* TabSheetKopia = nullptr;
    LabelledEdit* AdvEditSendto = nullptr;
    QPushButton* Button3 = nullptr;
    LabelledEdit* AdvEditKopia = nullptr;
    LabelledEdit* AdvEditTemat = nullptr;
    QPlainTextEdit* MemoBody = nullptr;
    QGroupBox* AdvGroupBoxZalaczniki = nullptr;
    QCheckBox* AdvOfficeCheckBoxDoPlikuPDF = nullptr;
    QCheckBox* AdvOfficeCheckBoxJedenPDF = nullptr;
    QCheckBox* AdvOfficeCheckBoxA4 = nullptr;
    QProgressBar* ProgressBar1 = nullptr;
    QPushButton* Button2 = nullptr;
    QPushButton* Button1 = nullptr;
    QPushButton* Button4 = nullptr;
    QPushButton* Button5 = nullptr;  // "Stop": shown while sending

signals:
    // A transfer has ended and its outcome has been shown.
    void SendingDone();

protected:
    void FormActivate() override;

private:
    void BuildMessageTab();
    // Copies the attachments under readable names (the photos converted to
    // PDF when asked) into a new folder of the send's own in the temporary
    // folder (CopiesFolder) and returns the paths of the files made. Each
    // file that could not be copied, PDF that could not be written and image
    // that could not be placed in one goes into `failed`.
    QStringList CopyAttachmentsToTemp(std::vector<FailedFile>& failed);
    // Deletes the files the send made and then its folder; nothing else.
    void DeleteTemporaryCopies();
    // Shows "Stop" while a message goes out and disables the commands that
    // could do nothing meanwhile; the keyboard goes from a command disabled
    // to "Stop", and back to "Wyślij" when "Stop" goes.
    void ShowSending(bool sending);
    void SendProgress(qint64 sent, qint64 total);
    void SendFinished(bool sent, bool cancelled, const QString& error);

    std::unique_ptr<MailSendJob> Job;
    bool SendingNow = false;
    bool CloseWhenStopped = false;  // the user chose to leave while sending
    QStringList TemporaryCopies;
    QString CopiesFolder;  // the send's own folder, "" when none was made
};

// The one mail window of the run (created by the program's bootstrap).
extern TFormSendMail* FormSendMail;
