/*
 * Drives the program-settings dialog through ProgramFixture's scripted UI. Each test first seeds
 * every global setting in SetUp. It then runs the dialog modally one or more times, with a handler
 * that reads or edits the controls and ends with Button1 or Button2. Afterwards it checks the
 * run's result, the globals and the settings file. Button1 returns kModalConfirm, copies every
 * control back into its global and writes gSettingsFile; Button2, or a handler that leaves the
 * window open, returns kModalClose and changes nothing. The form object outlives each run, so each
 * showing refills the controls from the globals and keeps the page that was last current.
 */
#include "windows/form_ustawienia_programu.h"

#include "data/program_settings.h"
#include "platform/ini_file.h"
#include "support/gui/program_fixture.h"
#include "support/private_home.h"
#include "support/qt_printers.h"
#include "windows/controls/file_name_edit.h"
#include "windows/controls/labelled_edit.h"
#include "windows/program_paths.h"

#include <QCheckBox>
#include <QFileInfo>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

using Form = TFormUstawieniaProgramu;

class FormUstawieniaProgramuTest : public ProgramFixture {
protected:
    // Every setting gets a distinct, non-default value, so a test can tell a value shown or copied
    // back from one left untouched. gEmailBody uses CRLF pairs, which the memo must show as plain
    // newlines. Program paths point into this test's private home, so no settings file is there at
    // the start.
    void SetUp() override {
        ProgramFixture::SetUp();
        InitProgramPaths(Home.Path() + "bin");
        gDatabasePath = Home.Path() + "archiwum.dkf";
        gCheckForUpdates = true;
        gMaximizeAtStart = false;
        gPdfViewerPath = "/usr/bin/evince";
        gSmtpServer = "smtp.example.org";
        gSmtpPort = 587;
        gSmtpUser = "ala";
        gSmtpPassword = "sekret";
        gSmtpSenderName = "Ala";
        gSmtpSenderAddress = "ala@example.org";
        gSmtpCopyTo = "kopia@example.org";
        gSmtpUseSsl = false;
        gSmtpSavePassword = false;
        gEmailSubject = "Temat {name}";
        gEmailBody = "Witam,\r\n\r\nPozdrawiam";
    }

    // One modal run of the dialog with the handler acting on it.
    int Run(std::function<void(Form&)> handler) {
        // The handler is queued before RunModal, so the scripted UI calls it while the dialog is
        // shown (the second test checks isVisible inside it). The returned int is the modal result
        // that tests compare with kModalConfirm or kModalClose.
        Scripted->OnModal<Form>(std::move(handler));
        return ui().RunModal(FormUstawieniaProgramu);
    }

    // Private folder for this test's program folder and database path, set up fresh in SetUp.
    PrivateHome Home;
};

// What "Zapisz" saves reaches the settings file at once, not only when the
// main window closes (a logout may end the program otherwise); "Zamknij"
// writes nothing.
TEST_F(FormUstawieniaProgramuTest, ZapiszWritesTheSettingsFileAtOnceAndZamknijDoesNot) {
    // Both runs make the same edits, so the only difference between them is which button ends the
    // dialog.
    const auto edit = [](Form& form) {
        form.AdvEditSMTPSerwer->setText("smtp.example.com");
        form.AdvOfficeCheckBoxMaxStart->setChecked(true);
        form.MemoBody->setPlainText("Dzień dobry\nOla");
    };
    EXPECT_EQ(Run([&](Form& form) {
                  edit(form);
                  form.Button2->click();
              }),
              kModalClose);
    // After Button2 no settings file exists at all, not even one holding the old values.
    EXPECT_FALSE(QFileInfo::exists(gSettingsFile));

    EXPECT_EQ(Run([&](Form& form) {
                  edit(form);
                  form.Button1->click();
              }),
              kModalConfirm);
    // Read back from disk rather than from the globals, which shows the save reached the file and
    // not only memory.
    const IniFile file(gSettingsFile);
    EXPECT_EQ(file.ReadString("Poczta", "SMTPSerwer", ""), "smtp.example.com");
    EXPECT_EQ(file.ReadString("Ogolne", "MaxStart", ""), "1");
    // A newline in the memo is stored as the #rn# marker in the INI value: one memo line break
    // becomes one #rn# between the two lines.
    EXPECT_EQ(file.ReadString("Poczta", "MailTresc", ""), "Dzień dobry#rn#Ola");
    // A setting the dialog never touched, the database path from SetUp, is written to the file
    // too.
    EXPECT_EQ(file.ReadString("Baza", "Plik", ""), Home.Path() + "archiwum.dkf");
    // Neither run showed any message box.
    EXPECT_TRUE(Scripted->Messages().isEmpty());
}

// Each control first shows its SetUp value. Then each is edited, and Button1 copies every edit
// back into its global.
TEST_F(FormUstawieniaProgramuTest, ShowsEveryValueAndZapiszCopiesEveryEditBack) {
    const int result = Run([](Form& form) {
        EXPECT_TRUE(form.isVisible());
        EXPECT_TRUE(form.AdvOfficeCheckBoxSprUpdate->isChecked());
        EXPECT_FALSE(form.AdvOfficeCheckBoxMaxStart->isChecked());
        EXPECT_EQ(form.AdvFileNameEditPlikPDF->text(), "/usr/bin/evince");
        EXPECT_EQ(form.AdvEditSMTPSerwer->text(), "smtp.example.org");
        // The integer port 587 appears as the text "587" in a line edit.
        EXPECT_EQ(form.AdvEditSMTPPort->text(), "587");
        EXPECT_EQ(form.AdvEditSMTPUser->text(), "ala");
        EXPECT_EQ(form.AdvEditSMTPPass->text(), "sekret");
        EXPECT_EQ(form.AdvEditSMTPOd->text(), "Ala");
        EXPECT_EQ(form.AdvEditSMTPEmail->text(), "ala@example.org");
        EXPECT_EQ(form.AdvEditKopiaDo->text(), "kopia@example.org");
        EXPECT_FALSE(form.AdvOfficeCheckBoxSSL->isChecked());
        EXPECT_FALSE(form.AdvOfficeCheckBoxZapiszHaslo->isChecked());
        EXPECT_EQ(form.AdvEditMailTytul->text(), "Temat {name}");
        // The CRLF pairs of gEmailBody appear as single newlines in the memo, so the two empty
        // lines stay two line breaks.
        EXPECT_EQ(form.MemoBody->toPlainText(), "Witam,\n\nPozdrawiam");

        form.AdvOfficeCheckBoxSprUpdate->setChecked(false);
        form.AdvOfficeCheckBoxMaxStart->setChecked(true);
        form.AdvFileNameEditPlikPDF->setText("/usr/bin/okular");
        form.AdvEditSMTPSerwer->setText("smtp.example.com");
        form.AdvEditSMTPPort->setText("465");
        form.AdvEditSMTPUser->setText("ola");
        form.AdvEditSMTPPass->setText("nowe");
        form.AdvEditSMTPOd->setText("Ola Żak");
        form.AdvEditSMTPEmail->setText("ola@example.com");
        // An emptied copy-to field is copied back as an empty string, not skipped.
        form.AdvEditKopiaDo->setText("");
        form.AdvOfficeCheckBoxSSL->setChecked(true);
        form.AdvEditMailTytul->setText("Nowy temat");
        form.MemoBody->setPlainText("Dzień dobry\nOla");
        form.Button1->click();
    });

    // After Button1 the dialog is hidden and the run returns kModalConfirm.
    EXPECT_EQ(result, kModalConfirm);
    EXPECT_FALSE(FormUstawieniaProgramu->isVisible());
    EXPECT_FALSE(gCheckForUpdates);
    EXPECT_TRUE(gMaximizeAtStart);
    EXPECT_EQ(gPdfViewerPath, "/usr/bin/okular");
    EXPECT_EQ(gSmtpServer, "smtp.example.com");
    EXPECT_EQ(gSmtpPort, 465);
    EXPECT_EQ(gSmtpUser, "ola");
    EXPECT_EQ(gSmtpPassword, "nowe");
    EXPECT_EQ(gSmtpSenderName, "Ola Żak");
    EXPECT_EQ(gSmtpSenderAddress, "ola@example.com");
    EXPECT_EQ(gSmtpCopyTo, "");
    EXPECT_TRUE(gSmtpUseSsl);
    // gSmtpSavePassword stays false because its box was not touched, even though the password
    // itself changed.
    EXPECT_FALSE(gSmtpSavePassword);
    EXPECT_EQ(gEmailSubject, "Nowy temat");
    EXPECT_EQ(gEmailBody, "Dzień dobry\r\nOla");  // the memo's lines joined as a mail joins them
    EXPECT_EQ(Scripted->unexpected, 0);
}

// Leaving without Button1, by either way, must keep every global as SetUp set it, and the next
// showing must refill the controls from those unchanged globals.
TEST_F(FormUstawieniaProgramuTest, ZamknijAndTheCloseBoxDiscardEverything) {
    const auto editEverything = [](Form& form) {
        form.AdvOfficeCheckBoxSprUpdate->setChecked(false);
        form.AdvEditSMTPSerwer->setText("inny");
        form.AdvEditSMTPPort->setText("25");
        form.AdvEditSMTPPass->setText("inne");
        form.AdvOfficeCheckBoxZapiszHaslo->setChecked(true);
        form.MemoBody->setPlainText("inna treść");
    };

    EXPECT_EQ(Run([&](Form& form) {
                  editEverything(form);
                  form.Button2->click();
              }),
              kModalClose);
    // A handler that leaves the window open: the user closed it with its box.
    EXPECT_EQ(Run(editEverything), kModalClose);

    EXPECT_TRUE(gCheckForUpdates);
    EXPECT_EQ(gSmtpServer, "smtp.example.org");
    EXPECT_EQ(gSmtpPort, 587);
    EXPECT_EQ(gSmtpPassword, "sekret");
    EXPECT_FALSE(gSmtpSavePassword);
    EXPECT_EQ(gEmailBody, "Witam,\r\n\r\nPozdrawiam");

    // The next showing has the old values again.
    Run([](Form& form) {
        EXPECT_TRUE(form.AdvOfficeCheckBoxSprUpdate->isChecked());
        EXPECT_EQ(form.AdvEditSMTPSerwer->text(), "smtp.example.org");
        EXPECT_EQ(form.AdvEditSMTPPort->text(), "587");
        EXPECT_EQ(form.MemoBody->toPlainText(), "Witam,\n\nPozdrawiam");
    });
    EXPECT_EQ(Scripted->unexpected, 0);
}

// SetStartTab(1) opens on TabSheetKopia and SetStartTab(2) on TabSheetOdtwarzanie. A call with 0,
// 3 or 7 shows the page that was current when the dialog last closed: after switching to
// TabSheet1, a call with 7 shows TabSheet1.
TEST_F(FormUstawieniaProgramuTest, TheStartTabPicksThePageAndOtherNumbersKeepTheLastOne) {
    Form& form = *FormUstawieniaProgramu;
    // Sets the start tab unless given -1, runs the dialog once and records the page current on
    // showing. It can then switch to switchTo before the run ends, so the next call can see
    // whether that switch is kept.
    const auto pageShown = [this, &form](int startTab, QWidget* switchTo = nullptr) {
        if (startTab >= 0) form.SetStartTab(startTab);
        QWidget* shown = nullptr;
        Run([&](Form& f) {
            shown = f.PageControl1->currentWidget();
            if (switchTo) f.PageControl1->setCurrentWidget(switchTo);
        });
        return shown;
    };

    EXPECT_EQ(pageShown(-1, form.TabSheet1), form.TabSheetKopia);  // the first time
    EXPECT_EQ(pageShown(0), form.TabSheet1);                       // the page that showed last
    EXPECT_EQ(pageShown(2), form.TabSheetOdtwarzanie);
    EXPECT_EQ(pageShown(3, form.TabSheet1), form.TabSheetOdtwarzanie);  // 2 stays until changed
    EXPECT_EQ(pageShown(1), form.TabSheetKopia);
    EXPECT_EQ(pageShown(7, form.TabSheet1), form.TabSheetKopia);
    EXPECT_EQ(pageShown(7), form.TabSheet1);
}

// Each browse click takes the next queued file answer. The empty answer stands for a cancelled
// dialog and leaves the text as it was.
TEST_F(FormUstawieniaProgramuTest, ThePdfViewerIsChosenInAnOpenFileDialog) {
    Scripted->files.push_back({"/usr/bin/okular"});
    Scripted->files.push_back({});  // cancelled
    Run([](Form& form) {
        form.AdvFileNameEditPlikPDF->BrowseButton()->click();
        EXPECT_EQ(form.AdvFileNameEditPlikPDF->text(), "/usr/bin/okular");
        form.AdvFileNameEditPlikPDF->BrowseButton()->click();
        EXPECT_EQ(form.AdvFileNameEditPlikPDF->text(), "/usr/bin/okular");
        form.Button1->click();
    });
    EXPECT_EQ(gPdfViewerPath, "/usr/bin/okular");

    // shown lists every dialog the scripted UI put up, in order: the settings dialog first, then
    // one open-file dialog per browse click.
    ASSERT_EQ(Scripted->shown.size(), 3u);  // modal, open, open
    EXPECT_EQ(Scripted->shown[1].kind, "open");
    EXPECT_EQ(Scripted->shown[1].text, "Wybierz plik wykonywalny");
    EXPECT_EQ(Scripted->shown[1].caption, "/usr/bin/evince");  // starts at the current file
    // The second dialog starts at the file picked by the first, because each dialog starts at the
    // edit's current text.
    EXPECT_EQ(Scripted->shown[2].caption, "/usr/bin/okular");
    EXPECT_EQ(Scripted->unexpected, 0);
}

// keyClicks types each character through the edit. The port edit keeps only the digits of "4a6-5 "
// and drops the letter, minus and space, leaving 465.
TEST_F(FormUstawieniaProgramuTest, PortTakesDigitsOnlyAndThePasswordShowsStars) {
    Run([](Form& form) {
        form.AdvEditSMTPPort->clear();
        form.AdvEditSMTPPort->setFocus();
        QTest::keyClicks(form.AdvEditSMTPPort, "4a6-5 ");
        EXPECT_EQ(form.AdvEditSMTPPort->text(), "465");
        EXPECT_EQ(form.AdvEditSMTPPass->echoMode(), QLineEdit::Password);
        form.Button1->click();
    });
    EXPECT_EQ(gSmtpPort, 465);

    // An emptied port edit is saved as port 0.
    Run([](Form& form) {
        form.AdvEditSMTPPort->clear();
        form.Button1->click();
    });
    EXPECT_EQ(gSmtpPort, 0);
}

// Checks the built dialog without running it: object name, title, fixed size, page order and every
// caption.
TEST_F(FormUstawieniaProgramuTest, LayoutHasTheGivenSizeNamesAndCaptions) {
    Form& form = *FormUstawieniaProgramu;
    EXPECT_EQ(form.objectName(), "FormUstawieniaProgramu");
    EXPECT_EQ(form.windowTitle(), "Ustawienia programu");
    EXPECT_EQ(form.size(), QSize(602, 327));

    ASSERT_EQ(form.PageControl1->count(), 3);
    EXPECT_EQ(form.PageControl1->tabText(0), "Ogóle");
    EXPECT_EQ(form.PageControl1->tabText(1), "Ustawienia E-mail");
    EXPECT_EQ(form.PageControl1->tabText(2), "Szablon wiadomości e-mail");
    // Page 0 is TabSheetKopia, page 1 TabSheetOdtwarzanie and page 2 TabSheet1; the start-tab test
    // depends on this order.
    EXPECT_EQ(form.PageControl1->widget(0), form.TabSheetKopia);
    EXPECT_EQ(form.PageControl1->widget(1), form.TabSheetOdtwarzanie);
    EXPECT_EQ(form.PageControl1->widget(2), form.TabSheet1);

    const std::pair<const char*, const char*> checkBoxes[] = {
        {"AdvOfficeCheckBoxSprUpdate", "Automatycznie sprawdzaj czy jest nowa wersja programu"},
        {"AdvOfficeCheckBoxMaxStart", "Maksymalizuj okno główne programu"},
        {"AdvOfficeCheckBoxSSL", "Użyj SSL"},
        {"AdvOfficeCheckBoxZapiszHaslo", "Zapisz hasło"},
    };
    // Controls are found by object name, so a renamed control fails ASSERT_NE with its name in the
    // message.
    for (const auto& [name, caption] : checkBoxes) {
        auto* box = form.findChild<QCheckBox*>(name);
        ASSERT_NE(box, nullptr) << name;
        EXPECT_EQ(box->text(), QString::fromUtf8(caption));
    }

    const std::pair<const char*, const char*> edits[] = {
        {"AdvFileNameEditPlikPDF", "Wskaż plik do podglądu plików PDF"},
        {"AdvEditSMTPSerwer", "Nazwa serwera SMTP"},
        {"AdvEditSMTPPort", "Numer portu"},
        {"AdvEditSMTPUser", "Nazwa użytkownika"},
        {"AdvEditSMTPPass", "Hasło"},
        {"AdvEditSMTPOd", "Nazwa nadawcy wiadomości"},
        {"AdvEditSMTPEmail", "Adres e-mail nadawcy"},
        {"AdvEditKopiaDo", "Wysyłaj kopie wiadomości do"},
        {"AdvEditMailTytul", "Tytuł emaila"},
    };
    for (const auto& [name, caption] : edits) {
        // These edits are LabelledEdit controls; the caption checked is the label returned by
        // EditLabel, not the edit's own text.
        auto* edit = form.findChild<LabelledEdit*>(name);
        ASSERT_NE(edit, nullptr) << name;
        EXPECT_EQ(edit->EditLabel()->text(), QString::fromUtf8(caption));
    }

    EXPECT_EQ(form.findChild<QLabel*>("Label2")->text(), "Treść");
    EXPECT_EQ(form.findChild<QPlainTextEdit*>("MemoBody")->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    // Label1's hint is checked only for fragments, so the wording around them may change.
    const QString hint = form.findChild<QLabel*>("Label1")->text();
    EXPECT_TRUE(hint.contains("smtp.gmail.com"));
    EXPECT_TRUE(hint.contains("port: 465"));
    EXPECT_TRUE(hint.contains("Użyj SSL"));
    EXPECT_EQ(form.findChild<QPushButton*>("Button1")->text(), "Zapisz");
    EXPECT_EQ(form.findChild<QPushButton*>("Button2")->text(), "Zamknij");
}

}  // namespace
