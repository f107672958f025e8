/*
 * Builds the mail window and carries one send from the fields to the outcome. Prepare fills the
 * fields from the settings' templates. Button2Click checks the recipient, the header fields and
 * the sender address, copies the attachments into the temporary folder through
 * CopyAttachmentsToTemp, and hands a MailMessage and an SmtpAccount to the MailSendJob. The job
 * answers through its Progress and Finished signals, which reach SendProgress and SendFinished;
 * SendFinished clears SendingNow, deletes the copies, restores the buttons and shows the result.
 * CloseWhenStopped links a stop asked for in reject to SendFinished, which closes the window only
 * once the job has ended.
 */
#include "windows/form_send_mail.h"

#include "data/archive_model.h"
#include "data/program_settings.h"
#include "lang/lang_admin.h"
#include "output/mail_send_job.h"
#include "output/mime_encoding.h"
#include "output/smtp_transfer.h"
#include "platform/text_helpers.h"
#include "platform/ui.h"
#include "windows/controls/labelled_edit.h"
#include "windows/form_slownik.h"
#include "windows/form_ustawienia_programu.h"
#include "windows/handler_guard.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

#include <iterator>

// Starts null; nothing in this file assigns it.
TFormSendMail* FormSendMail = nullptr;

namespace {

// Every push button of the window is made here, with the field's name as its object name.
QPushButton* NewButton(const QString& name, const QString& caption, QWidget* parent) {
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(name);
    button->setAutoDefault(false);  // Enter in an edit sends nothing
    return button;
}

QCheckBox* NewCheckBox(const QString& name, const QString& caption, QWidget* parent) {
    auto* box = new QCheckBox(caption, parent);
    box->setObjectName(name);
    return box;
}

// Looks the Polish text up in the language catalogue's "KOM" section.
QString Kom(const QString& text) {
    return gLangAdmin.Text(QStringLiteral("KOM"), text);
}

}  // namespace

// Job is made in the initializer list, before any widget, so Job.get() is already valid when its
// signals are connected at the end of the constructor.
TFormSendMail::TFormSendMail(QWidget* parent) : ModalDialog(parent), Job(std::make_unique<MailSendJob>()) {
    setObjectName(QStringLiteral("FormSendMail"));
    setWindowTitle(QStringLiteral("Wyślij wiadomość"));
    SetClientSize(596, 527);

    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    PageControl1->tabBar()->setFocusPolicy(Qt::NoFocus);  // one page: nothing to switch to
    BuildMessageTab();

    Button4 = NewButton(QStringLiteral("Button4"), QStringLiteral("Ustawienia poczty e-mail ..."), this);
    Button2 = NewButton(QStringLiteral("Button2"), QStringLiteral("Wyślij"), this);
    Button1 = NewButton(QStringLiteral("Button1"), QStringLiteral("Zamknij"), this);
    Button5 = NewButton(QStringLiteral("Button5"), QStringLiteral("Stop"), this);
    // "Stop" stays hidden until ShowSending(true) shows it in place of the disabled commands.
    Button5->hide();
    // The settings button sits on the left; the stretch pushes "Stop", "Wyślij" and "Zamknij" to
    // the right edge.
    auto* buttons = new QHBoxLayout;
    buttons->setContentsMargins(8, 6, 8, 8);
    buttons->addWidget(Button4);
    buttons->addStretch();
    buttons->addWidget(Button5);
    buttons->addWidget(Button2);
    buttons->addWidget(Button1);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 6, 6, 0);
    layout->setSpacing(0);
    // Stretch factor 1 gives all extra height to the page, so the button row keeps its natural
    // height when the window grows.
    layout->addWidget(PageControl1, 1);
    layout->addLayout(buttons);

    // The tab order follows the layout: the page from top to bottom, then
    // the buttons from left to right.
    QWidget* order[] = {AdvEditSendto,
                        Button3,
                        AdvEditKopia,
                        AdvEditTemat,
                        MemoBody,
                        AdvOfficeCheckBoxDoPlikuPDF,
                        AdvOfficeCheckBoxJedenPDF,
                        AdvOfficeCheckBoxA4,
                        Button4,
                        Button5,
                        Button2,
                        Button1};
    // Each call chains one widget after the one before it, so the 12 widgets need 11 calls:
    // (AdvEditSendto, Button3), then (Button3, AdvEditKopia), and so on up to (Button2, Button1).
    for (size_t i = 1; i < std::size(order); ++i) setTabOrder(order[i - 1], order[i]);

    ConnectHandler(Button2, &QPushButton::clicked, this, &TFormSendMail::Button2Click);
    ConnectHandler(Button1, &QPushButton::clicked, this, &TFormSendMail::Button1Click);
    ConnectHandler(Button3, &QPushButton::clicked, this, &TFormSendMail::Button3Click);
    ConnectHandler(Button4, &QPushButton::clicked, this, &TFormSendMail::Button4Click);
    ConnectHandler(Button5, &QPushButton::clicked, this, &TFormSendMail::Button5Click);
    // QCheckBox::clicked comes only from the user, not from setChecked, so checking the box from
    // code leaves the two sub-options' enabled state unchanged.
    ConnectHandler(AdvOfficeCheckBoxDoPlikuPDF, &QCheckBox::clicked, this,
                   &TFormSendMail::AdvOfficeCheckBoxDoPlikuPDFClick);
    // The job reports from its own thread; these arrive queued.
    ConnectHandler(Job.get(), &MailSendJob::Progress, this, &TFormSendMail::SendProgress);
    ConnectHandler(Job.get(), &MailSendJob::Finished, this, &TFormSendMail::SendFinished);
}

TFormSendMail::~TFormSendMail() {
    // Closing the program while a message goes out: the transfer is
    // cancelled and waited for, and its copies removed.
    Job.reset();
    // The job is reset first, so no transfer is still reading the copies when they are deleted.
    DeleteTemporaryCopies();
}

// The window's single tab holds every field: the three header edits, the body, the attachment
// choices and the progress bar.
void TFormSendMail::BuildMessageTab() {
    TabSheetKopia = new QWidget(PageControl1);
    TabSheetKopia->setObjectName(QStringLiteral("TabSheetKopia"));
    PageControl1->addTab(TabSheetKopia, QStringLiteral("Treść wiadomości"));
    QWidget* tab = TabSheetKopia;

    AdvEditSendto = new LabelledEdit(QStringLiteral("AdvEditSendto"), QStringLiteral("Wyślij do"), tab);
    Button3 = NewButton(QStringLiteral("Button3"), QStringLiteral("Wybierz"), tab);
    AdvEditKopia = new LabelledEdit(QStringLiteral("AdvEditKopia"), QStringLiteral("Kopia do"), tab);
    AdvEditTemat = new LabelledEdit(QStringLiteral("AdvEditTemat"), QStringLiteral("Tytuł wiadomości"), tab);
    MemoBody = new QPlainTextEdit(tab);
    MemoBody->setObjectName(QStringLiteral("MemoBody"));
    MemoBody->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Tab moves focus instead of typing a tab character, so the tab order chained in the
    // constructor runs through the body.
    MemoBody->setTabChangesFocus(true);

    AdvGroupBoxZalaczniki = new QGroupBox(QStringLiteral(" Załączniki "), tab);
    AdvGroupBoxZalaczniki->setObjectName(QStringLiteral("AdvGroupBoxZalaczniki"));
    AdvOfficeCheckBoxDoPlikuPDF =
        NewCheckBox(QStringLiteral("AdvOfficeCheckBoxDoPlikuPDF"),
                    QStringLiteral("Skany oraz zdjęcia konwertuj do formatu PDF"), AdvGroupBoxZalaczniki);
    AdvOfficeCheckBoxJedenPDF =
        NewCheckBox(QStringLiteral("AdvOfficeCheckBoxJedenPDF"),
                    QStringLiteral("Wstaw wszystkie skany i zdjęcia do jednego pliku PDF"), AdvGroupBoxZalaczniki);
    AdvOfficeCheckBoxA4 = NewCheckBox(QStringLiteral("AdvOfficeCheckBoxA4"), QStringLiteral("Skaluj do formatu A4"),
                                      AdvGroupBoxZalaczniki);
    // The two PDF sub-options start disabled and follow the main box through
    // AdvOfficeCheckBoxDoPlikuPDFClick; A4 scaling starts checked.
    AdvOfficeCheckBoxJedenPDF->setEnabled(false);
    AdvOfficeCheckBoxA4->setChecked(true);
    AdvOfficeCheckBoxA4->setEnabled(false);
    auto* choices = new QGridLayout(AdvGroupBoxZalaczniki);
    // The main box spans both columns, while the two sub-options sit in column 1 behind a 20-pixel
    // column, which indents them under it.
    choices->setColumnMinimumWidth(0, 20);
    choices->addWidget(AdvOfficeCheckBoxDoPlikuPDF, 0, 0, 1, 2);
    choices->addWidget(AdvOfficeCheckBoxJedenPDF, 1, 1);
    choices->addWidget(AdvOfficeCheckBoxA4, 2, 1);

    ProgressBar1 = new QProgressBar(tab);
    ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    // Value and maximum are shown in KiB, matching SendProgress, which divides byte counts by
    // 1024.
    ProgressBar1->setFormat(QStringLiteral("%v / %m KiB"));
    ProgressBar1->hide();

    auto* fields = new QGridLayout;
    fields->setVerticalSpacing(4);
    fields->addWidget(AdvEditSendto->EditLabel(), 0, 0);
    fields->addWidget(AdvEditSendto, 0, 1);
    fields->addWidget(Button3, 0, 2);
    fields->addWidget(AdvEditKopia->EditLabel(), 1, 0);
    fields->addWidget(AdvEditKopia, 1, 1);
    fields->addWidget(AdvEditTemat->EditLabel(), 2, 0);
    // The subject has no button beside it, so it spans columns 1 and 2.
    fields->addWidget(AdvEditTemat, 2, 1, 1, 2);
    fields->setColumnStretch(1, 1);

    auto* layout = new QVBoxLayout(tab);
    layout->setContentsMargins(10, 10, 10, 10);
    layout->addLayout(fields);
    layout->addSpacing(6);
    layout->addWidget(MemoBody, 1);
    layout->addSpacing(6);
    layout->addWidget(AdvGroupBoxZalaczniki);
    layout->addWidget(ProgressBar1);
}

void TFormSendMail::FormActivate() {
    // Every activation puts the cursor in the recipient field.
    AdvEditSendto->setFocus();
}

// The subject is set only when withoutAttachments is false; otherwise it keeps whatever text it
// already held.
void TFormSendMail::Prepare(const QString& documentName, bool withoutAttachments) {
    AdvEditSendto->clear();
    MemoBody->clear();
    AdvEditKopia->setText(gSmtpCopyTo);
    DocumentName = documentName;
    // The caption counts both lists: for example, 2 documents and 3 photos give " Załączniki (5)
    // ", with the word translated.
    AdvGroupBoxZalaczniki->setTitle(QStringLiteral(" ") + Kom(QStringLiteral("Załączniki")) + QStringLiteral(" (") +
                                    QString::number(Documents.Count() + Photos.Count()) + QStringLiteral(") "));
    const QString name = QStringLiteral("{name}");
    // QString::replace changes the string it is called on, so the template is copied first and the
    // setting keeps its "{name}"; every occurrence is replaced, so "{name} – {name}" with "umowa"
    // becomes "umowa – umowa".
    MemoBody->setPlainText(LineFeedsOnly(QString(gEmailBody).replace(name, documentName)));
    if (!withoutAttachments) AdvEditTemat->setText(QString(gEmailSubject).replace(name, documentName));
}

void TFormSendMail::AdvOfficeCheckBoxDoPlikuPDFClick() {
    // The sub-options keep their checked state while disabled.
    const bool converting = AdvOfficeCheckBoxDoPlikuPDF->isChecked();
    AdvOfficeCheckBoxJedenPDF->setEnabled(converting);
    AdvOfficeCheckBoxA4->setEnabled(converting);
}

void TFormSendMail::Button2Click() {
    // A click that reaches here during a transfer must not start a second one.
    if (SendingNow) return;
    // Only an empty field is refused; a field holding only spaces passes this check.
    if (AdvEditSendto->text().isEmpty()) {
        ui().ShowMessage(Kom(QStringLiteral("Wypełnij pole: [Wyślij do]")));
        if (AdvEditSendto->isVisible() && AdvEditSendto->isEnabled()) AdvEditSendto->setFocus();
        return;
    }
    // A line break would let a field add header lines of its own.
    for (LabelledEdit* edit : {AdvEditSendto, AdvEditKopia, AdvEditTemat}) {
        if (HasLineBreak(edit->text())) {
            ui().ShowMessage(
                Kom(QStringLiteral("Pole [%1] nie może zawierać znaku nowej linii.")).arg(edit->EditLabel()->text()));
            edit->setFocus();
            return;
        }
    }

    // The trimmed address is the one that is checked and the one placed in the message.
    const QString sender = gSmtpSenderAddress.trimmed();
    if (!IsMailAddress(sender)) {
        ui().ShowMessage((sender.isEmpty() ? Kom(QStringLiteral("Brak adresu e-mail nadawcy."))
                                           : Kom(QStringLiteral("Adres e-mail nadawcy „%1” nie jest poprawnym adresem "
                                                                "e-mail."))
                                                 .arg(sender)) +
                         QLatin1Char('\n') +
                         Kom(QStringLiteral("Wpisz go w polu „Adres e-mail nadawcy” w ustawieniach poczty (przycisk "
                                            "„Ustawienia poczty e-mail ...”).")));
        return;
    }

    // A range of 0 to 0 puts the bar into busy mode until the first SendProgress sets a real
    // maximum.
    ProgressBar1->setRange(0, 0);
    ProgressBar1->setValue(0);
    ProgressBar1->show();

    // A message is not sent without a file the user meant to attach.
    std::vector<FailedFile> failed;
    // The list is stored even when some files failed, so DeleteTemporaryCopies also removes the
    // copies that were made and their folder.
    TemporaryCopies = CopyAttachmentsToTemp(failed);
    if (!failed.empty()) {
        DeleteTemporaryCopies();
        ProgressBar1->hide();
        ui().ShowMessage(Kom(QStringLiteral("Wiadomość nie została wysłana, bo nie udało się dołączyć tych plików:")) +
                         QStringLiteral("\n\n") + FailedFilesText(failed));
        return;
    }

    MailMessage message;
    message.Subject = AdvEditTemat->text();
    message.Body = MemoBody->toPlainText();
    // The message carries the temporary copies, never the document's own files.
    message.Attachments = TemporaryCopies;
    message.SenderName = gSmtpSenderName;
    message.SenderAddress = sender;
    message.To = AdvEditSendto->text();
    message.Cc = AdvEditKopia->text();

    SmtpAccount account;
    account.Host = gSmtpServer;
    account.Port = gSmtpPort;
    account.User = gSmtpUser;
    account.Password = gSmtpPassword;
    account.Security = SmtpSecurityFor(gSmtpUseSsl, gSmtpPort);
    account.CaFile = TrustedCaFile;
    account.Limits = TimeLimits;

    // SendingNow and the disabled commands are in place before Start, so nothing the user does
    // while the job starts can send again.
    SendingNow = true;
    ShowSending(true);
    Job->Start(account, message);
}

void TFormSendMail::ShowSending(bool sending) {
    QPushButton* const commands[] = {Button2, Button3, Button4};
    if (sending) {
        Button5->show();
        for (QPushButton* command : commands) {
            // Focus is moved before the button is disabled, because a disabled widget gives up
            // focus to some other widget.
            if (command->hasFocus()) Button5->setFocus();
            command->setEnabled(false);
        }
        return;
    }
    for (QPushButton* command : commands) command->setEnabled(true);
    // Checked before hide, because hiding a focused widget moves focus elsewhere.
    if (Button5->hasFocus()) Button2->setFocus();
    Button5->hide();
}

void TFormSendMail::SendProgress(qint64 sent, qint64 total) {
    // The maximum is set once, on the first report: a total of 3,500,000 bytes gives 3417 KiB, and
    // 1,048,576 bytes sent then show as 1024. A total under 1024 bytes gives a maximum of 0, and
    // the bar stays busy.
    if (ProgressBar1->maximum() == 0) ProgressBar1->setMaximum(static_cast<int>(total / 1024));
    ProgressBar1->setValue(static_cast<int>(sent / 1024));
}

void TFormSendMail::SendFinished(bool sent, bool cancelled, const QString& error) {
    // All sending state is reset before any outcome is shown, so the window is already idle when
    // the user reads the message.
    SendingNow = false;
    const bool closing = CloseWhenStopped;
    CloseWhenStopped = false;
    DeleteTemporaryCopies();
    ProgressBar1->hide();
    ShowSending(false);
    // A transfer the user stopped needs no message; one that went out before
    // the stop took hold is still reported.
    if (sent)
        ui().ShowMessage(Kom(QStringLiteral("Wiadomość została wysłana pomyślnie!")));
    else if (!cancelled)
        ui().ShowMessage(Kom(QStringLiteral("Wiadomość nie została wysłana.")) + QStringLiteral("\n\n") + error);
    emit SendingDone();
    // The base class's reject closes without asking again, which this class's own reject would do.
    if (closing) ModalDialog::reject();
}

// Both the list and the folder path are cleared, so a second call, as when SendFinished runs
// before the destructor, does nothing.
void TFormSendMail::DeleteTemporaryCopies() {
    for (const QString& path : std::as_const(TemporaryCopies)) {
        if (QFile::exists(path)) QFile::remove(path);
    }
    TemporaryCopies.clear();
    // Only an empty folder goes: nothing else is ever deleted.
    if (!CopiesFolder.isEmpty()) QDir().rmdir(CopiesFolder);
    CopiesFolder.clear();
}

void TFormSendMail::Button3Click() {
    if (SendingNow) return;
    FormSlownik->Setup(1, nullptr, true);
    // The recipient stays unchanged unless the dictionary is confirmed with a record selected and
    // that person is still found by Id; a found address replaces the field's text.
    if (ui().RunModal(FormSlownik) != kModalConfirm || !FormSlownik->SelectedRecord) return;
    if (const _DA_Osoba* person = gModel->Persons.FindById(FormSlownik->SelectedRecord->Id))
        AdvEditSendto->setText(person->Email);
}

void TFormSendMail::Button4Click() {
    if (SendingNow) return;
    FormUstawieniaProgramu->SetStartTab(2);
    // Button2Click reads the gSmtp settings anew on each send, so nothing needs refreshing after
    // this dialog.
    ui().RunModal(FormUstawieniaProgramu);
}

void TFormSendMail::Button1Click() {
    reject();
}

void TFormSendMail::Button5Click() {
    // Only asks the job to stop; the buttons and the progress bar are restored when Finished
    // arrives in SendFinished, where the cancelled flag keeps back the failure message.
    if (SendingNow) Job->Cancel();
}

// "Zamknij", Escape and the close box (through QDialog's close handling)
// all come here. While sending, the window closes only when the user
// chooses to stop, and then once the transfer has ended (at once: a cancel
// shuts the connection down), so that its copies are removed first.
void TFormSendMail::reject() {
    if (!SendingNow) return ModalDialog::reject();
    if (CloseWhenStopped) return;  // already stopping
    const int answer = ui().AskYesNoCancel(Kom(QStringLiteral("Trwa wysyłanie wiadomości. Czy przerwać wysyłanie?")),
                                           Kom(QStringLiteral("Pytanie")));
    if (answer != 1) return;
    // The transfer may have ended while the question was shown.
    if (!SendingNow) return ModalDialog::reject();
    CloseWhenStopped = true;
    // The job's Finished signal then reaches SendFinished, which sees CloseWhenStopped and closes
    // the window.
    Job->Cancel();
}
