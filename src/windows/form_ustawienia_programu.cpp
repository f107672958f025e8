/*
 * A modal settings dialog with three tabs: general options with the PDF viewer program, the SMTP
 * account, and the e-mail template. FormActivate copies the global settings into the controls.
 * Button1Click copies them back, writes the settings file and closes with confirm. "Zamknij" only
 * rejects, leaving the globals as they were. SetStartTab, called before a showing, chooses the tab
 * that FormActivate brings forward.
 */
#include "windows/form_ustawienia_programu.h"

#include "data/program_settings.h"
#include "lang/lang_admin.h"
#include "platform/text_helpers.h"
#include "windows/controls/file_name_edit.h"
#include "windows/controls/labelled_edit.h"
#include "windows/handler_guard.h"
#include "windows/settings_file.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

TFormUstawieniaProgramu* FormUstawieniaProgramu = nullptr;

namespace {

// Gives the check box its object name as well as its caption, the same way the other controls get
// theirs.
QCheckBox* newCheckBox(const QString& name, const QString& caption, QWidget* parent) {
    auto* box = new QCheckBox(caption, parent);
    box->setObjectName(name);
    return box;
}

}  // namespace

TFormUstawieniaProgramu::TFormUstawieniaProgramu(QWidget* parent) : ModalDialog(parent) {
    setObjectName(QStringLiteral("FormUstawieniaProgramu"));
    setWindowTitle(QStringLiteral("Ustawienia programu"));
    SetClientSize(602, 327);

    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    // The build order fixes the tab order: general first, then e-mail settings, then the template.
    BuildGeneralTab();
    BuildMailTab();
    BuildTemplateTab();

    auto* bottomPanel = new QWidget(this);
    bottomPanel->setObjectName(QStringLiteral("BottomPanel"));
    bottomPanel->setFixedHeight(41);
    Button1 = new QPushButton(QStringLiteral("Zapisz"), bottomPanel);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button2 = new QPushButton(QStringLiteral("Zamknij"), bottomPanel);
    Button2->setObjectName(QStringLiteral("Button2"));
    auto* buttons = new QHBoxLayout(bottomPanel);
    buttons->setContentsMargins(8, 0, 8, 0);
    buttons->addStretch();
    buttons->addWidget(Button1);
    buttons->addWidget(Button2);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 6, 6, 0);
    layout->setSpacing(0);
    layout->addWidget(PageControl1, 1);
    layout->addWidget(bottomPanel);

    ConnectHandler(Button1, &QPushButton::clicked, this, &TFormUstawieniaProgramu::Button1Click);
    // Rejecting leaves the globals untouched, and the next FormActivate overwrites any unsaved
    // edits in the controls.
    ConnectHandler(Button2, &QPushButton::clicked, this, &TFormUstawieniaProgramu::reject);
}

void TFormUstawieniaProgramu::BuildGeneralTab() {
    TabSheetKopia = new QWidget(PageControl1);
    TabSheetKopia->setObjectName(QStringLiteral("TabSheetKopia"));
    PageControl1->addTab(TabSheetKopia, QStringLiteral("Ogóle"));

    AdvOfficeCheckBoxSprUpdate =
        newCheckBox(QStringLiteral("AdvOfficeCheckBoxSprUpdate"),
                    QStringLiteral("Automatycznie sprawdzaj czy jest nowa wersja programu"), TabSheetKopia);
    AdvOfficeCheckBoxMaxStart = newCheckBox(QStringLiteral("AdvOfficeCheckBoxMaxStart"),
                                            QStringLiteral("Maksymalizuj okno główne programu"), TabSheetKopia);
    // The edit's label and browse button are separate widgets that this tab's layout places
    // itself: the label above, the button to the right of the edit.
    AdvFileNameEditPlikPDF = new FileNameEdit(QStringLiteral("AdvFileNameEditPlikPDF"),
                                              QStringLiteral("Wskaż plik do podglądu plików PDF"), TabSheetKopia);
    // Any existing file: programs on Linux carry no extension to filter by.
    AdvFileNameEditPlikPDF->DialogOptions.caption = QStringLiteral("Wybierz plik wykonywalny");

    auto* fileRow = new QHBoxLayout;
    fileRow->addWidget(AdvFileNameEditPlikPDF, 1);
    fileRow->addWidget(AdvFileNameEditPlikPDF->BrowseButton());

    auto* layout = new QVBoxLayout(TabSheetKopia);
    layout->setContentsMargins(16, 16, 16, 16);
    layout->addWidget(AdvOfficeCheckBoxSprUpdate);
    layout->addWidget(AdvOfficeCheckBoxMaxStart);
    layout->addSpacing(16);
    layout->addWidget(AdvFileNameEditPlikPDF->EditLabel());
    layout->addLayout(fileRow);
    layout->addStretch();
}

void TFormUstawieniaProgramu::BuildMailTab() {
    TabSheetOdtwarzanie = new QWidget(PageControl1);
    TabSheetOdtwarzanie->setObjectName(QStringLiteral("TabSheetOdtwarzanie"));
    PageControl1->addTab(TabSheetOdtwarzanie, QStringLiteral("Ustawienia E-mail"));
    QWidget* tab = TabSheetOdtwarzanie;

    AdvEditSMTPSerwer =
        new LabelledEdit(QStringLiteral("AdvEditSMTPSerwer"), QStringLiteral("Nazwa serwera SMTP"), tab);
    AdvEditSMTPPort = new LabelledEdit(QStringLiteral("AdvEditSMTPPort"), QStringLiteral("Numer portu"), tab);
    // The port edit accepts digits only, and its value is read and written as a number through
    // IntValue and SetIntValue.
    AdvEditSMTPPort->SetDigitsOnly();
    AdvEditSMTPPort->setMaximumWidth(80);
    AdvEditSMTPUser = new LabelledEdit(QStringLiteral("AdvEditSMTPUser"), QStringLiteral("Nazwa użytkownika"), tab);
    AdvEditSMTPPass = new LabelledEdit(QStringLiteral("AdvEditSMTPPass"), QStringLiteral("Hasło"), tab);
    AdvEditSMTPPass->setEchoMode(QLineEdit::Password);
    AdvEditSMTPPass->setStyleSheet(QStringLiteral("QLineEdit { lineedit-password-character: 42; }"));  // '*'
    AdvEditSMTPOd = new LabelledEdit(QStringLiteral("AdvEditSMTPOd"), QStringLiteral("Nazwa nadawcy wiadomości"), tab);
    AdvEditSMTPEmail =
        new LabelledEdit(QStringLiteral("AdvEditSMTPEmail"), QStringLiteral("Adres e-mail nadawcy"), tab);
    AdvEditKopiaDo =
        new LabelledEdit(QStringLiteral("AdvEditKopiaDo"), QStringLiteral("Wysyłaj kopie wiadomości do"), tab);
    AdvOfficeCheckBoxSSL = newCheckBox(QStringLiteral("AdvOfficeCheckBoxSSL"), QStringLiteral("Użyj SSL"), tab);
    AdvOfficeCheckBoxZapiszHaslo =
        newCheckBox(QStringLiteral("AdvOfficeCheckBoxZapiszHaslo"), QStringLiteral("Zapisz hasło"), tab);
    Label1 = new QLabel(QString::fromUtf8(kMailServerHint), tab);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setWordWrap(true);

    // The labels go in column 0 and the edits in column 1. Column 2 holds the SSL check box beside
    // the server (row 0) and "Zapisz hasło" beside the password (row 3).
    auto* grid = new QGridLayout;
    grid->setVerticalSpacing(4);
    int row = 0;
    for (LabelledEdit* edit : {AdvEditSMTPSerwer, AdvEditSMTPPort, AdvEditSMTPUser, AdvEditSMTPPass, AdvEditSMTPOd,
                               AdvEditSMTPEmail, AdvEditKopiaDo}) {
        grid->addWidget(edit->EditLabel(), row, 0);
        // The short port field keeps its width; the others take what the
        // labels and the check boxes beside them leave.
        if (edit == AdvEditSMTPPort)
            grid->addWidget(edit, row, 1, Qt::AlignLeft);
        else
            grid->addWidget(edit, row, 1);
        ++row;
    }
    // With the maximum width of 80 set above, this minimum keeps the port field exactly 80 wide.
    AdvEditSMTPPort->setMinimumWidth(80);
    grid->addWidget(AdvOfficeCheckBoxSSL, 0, 2);
    grid->addWidget(AdvOfficeCheckBoxZapiszHaslo, 3, 2);
    // Only the edit column stretches, so the labels and check boxes keep their natural widths.
    grid->setColumnStretch(1, 1);

    auto* layout = new QVBoxLayout(tab);
    layout->setContentsMargins(16, 10, 16, 8);
    layout->addLayout(grid);
    layout->addStretch();
    // The stretch above pushes the wrapped hint to the bottom of the tab.
    layout->addWidget(Label1);
}

void TFormUstawieniaProgramu::BuildTemplateTab() {
    TabSheet1 = new QWidget(PageControl1);
    TabSheet1->setObjectName(QStringLiteral("TabSheet1"));
    PageControl1->addTab(TabSheet1, QStringLiteral("Szablon wiadomości e-mail"));

    AdvEditMailTytul = new LabelledEdit(QStringLiteral("AdvEditMailTytul"), QStringLiteral("Tytuł emaila"), TabSheet1);
    Label2 = new QLabel(QStringLiteral("Treść"), TabSheet1);
    Label2->setObjectName(QStringLiteral("Label2"));
    MemoBody = new QPlainTextEdit(TabSheet1);
    MemoBody->setObjectName(QStringLiteral("MemoBody"));
    MemoBody->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Tab moves the focus out of the memo instead of typing a tab character into the message body.
    MemoBody->setTabChangesFocus(true);
    Label2->setBuddy(MemoBody);

    auto* layout = new QVBoxLayout(TabSheet1);
    layout->setContentsMargins(16, 10, 16, 10);
    layout->addWidget(AdvEditMailTytul->EditLabel());
    layout->addWidget(AdvEditMailTytul);
    layout->addSpacing(6);
    layout->addWidget(Label2);
    layout->addWidget(MemoBody, 1);
}

// Only stores the value; it takes effect at the next FormActivate.
void TFormUstawieniaProgramu::SetStartTab(int tab) {
    StartTab = tab;
}

// Runs on each showing, so the controls always start from the current global settings, not from
// edits that were discarded.
void TFormUstawieniaProgramu::FormActivate() {
    AdvOfficeCheckBoxSprUpdate->setChecked(gCheckForUpdates);
    AdvOfficeCheckBoxMaxStart->setChecked(gMaximizeAtStart);
    AdvFileNameEditPlikPDF->setText(gPdfViewerPath);
    AdvEditSMTPSerwer->setText(gSmtpServer);
    AdvEditSMTPPort->SetIntValue(gSmtpPort);
    AdvEditSMTPUser->setText(gSmtpUser);
    AdvEditSMTPPass->setText(gSmtpPassword);
    AdvEditSMTPOd->setText(gSmtpSenderName);
    AdvEditSMTPEmail->setText(gSmtpSenderAddress);
    AdvEditKopiaDo->setText(gSmtpCopyTo);
    AdvOfficeCheckBoxSSL->setChecked(gSmtpUseSsl);
    AdvOfficeCheckBoxZapiszHaslo->setChecked(gSmtpSavePassword);
    AdvEditMailTytul->setText(gEmailSubject);
    // The memo shows line breaks as the widget keeps them ("\n"); the settings
    // keep them as the mail sends them (CR LF).
    MemoBody->setPlainText(LineFeedsOnly(gEmailBody));

    // 1 brings the general tab forward and 2 the e-mail tab. Any other value leaves the tab that
    // was current before, so the template tab cannot be chosen this way.
    if (StartTab == 1) PageControl1->setCurrentWidget(TabSheetKopia);
    if (StartTab == 2) PageControl1->setCurrentWidget(TabSheetOdtwarzanie);
}

// Every global is assigned before the settings file is written, because the write below stores the
// globals, not the controls.
void TFormUstawieniaProgramu::Button1Click() {
    gCheckForUpdates = AdvOfficeCheckBoxSprUpdate->isChecked();
    gMaximizeAtStart = AdvOfficeCheckBoxMaxStart->isChecked();
    gPdfViewerPath = AdvFileNameEditPlikPDF->text();
    gSmtpServer = AdvEditSMTPSerwer->text();
    gSmtpPort = AdvEditSMTPPort->IntValue();
    gSmtpUser = AdvEditSMTPUser->text();
    gSmtpPassword = AdvEditSMTPPass->text();
    gSmtpSenderName = AdvEditSMTPOd->text();
    gSmtpSenderAddress = AdvEditSMTPEmail->text();
    gSmtpCopyTo = AdvEditKopiaDo->text();
    gSmtpUseSsl = AdvOfficeCheckBoxSSL->isChecked();
    gSmtpSavePassword = AdvOfficeCheckBoxZapiszHaslo->isChecked();
    gEmailSubject = AdvEditMailTytul->text();
    // The memo's "\n" breaks become CR LF before storing; a memo holding "a\nb" is stored as
    // "a\r\nb".
    gEmailBody = CrLfLineBreaks(MemoBody->toPlainText());

    // Saved settings reach the file at once, not only when the main window
    // closes: the session may end the program in other ways. A changed
    // password goes into the keyring here, which may refuse it (the user is
    // told; "Zapisz hasło" then shows unticked at the next showing).
    LoadSaveSettingsFile(false);
    // Confirm is returned even when the keyring refuses the password, since the settings are
    // already written.
    done(kModalConfirm);
}
