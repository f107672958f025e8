// The user guide (resources/help/dk.txt, laid out as dk.pdf) names the
// program's menus, windows, tabs, buttons and fields as the program shows
// them. The guide writes a menu path as „Plik → Kopia danych → Utwórz
// kopię...” and names a window, tab, button, field or option by the word
// before its quoted text: okno „Ustawienia programu”, zakładka „Pliki”,
// przycisk „Zapisz”, pole „Nazwa”, opcja „Użyj SSL”. The windows are the
// ones the guide's own scenes open through the program's commands, with the
// titles they show then.
#include "app/guide_scenes.h"
#include "data/archive_model.h"
#include "data/program_settings.h"
#include "output/sane_session.h"
#include "support/gui/file_drop.h"
#include "support/local_smtp_server.h"
#include "support/private_home.h"
#include "support/qt_printers.h"
#include "support/sane_test_config.h"
#include "support/scripted_ui.h"
#include "support/sqlite_file.h"
#include "windows/controls/labelled_combo_box.h"
#include "windows/controls/labelled_edit.h"
#include "windows/dokarium_item_form.h"
#include "windows/form_backup.h"
#include "windows/form_main_form.h"
#include "windows/form_send_mail.h"
#include "windows/form_skanuj.h"
#include "windows/form_zmiana_bazy_danych.h"
#include "windows/menu_mnemonics.h"
#include "windows/program_bootstrap.h"
#include "windows/scan_acquire_dialog.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QSet>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <map>

namespace {

QString GuideText() {
    QFile file(QStringLiteral(DOKARIUM_SOURCE_DIR "resources/help/dk.txt"));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    return QString::fromUtf8(file.readAll());
}

// The quoted texts „...” of the guide that follow a word beginning with one
// of the stems (any Polish ending), e.g. "okn" for okno, oknie, okna; a list
// after the word ("pola „Imię”, „Nazwisko” i „Notatki”") counts whole.
QStringList QuotedAfter(const QString& text, const QString& stems) {
    const QString quote = QStringLiteral("„[^”]+”");
    const QRegularExpression named(
        QStringLiteral("(?:^|\\W)(?:%1)\\w*\\s+(%2(?:(?:,\\s*|\\s+(?:i|oraz|lub|albo)\\s+)%2)*)").arg(stems, quote),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::UseUnicodePropertiesOption);
    const QRegularExpression each(QStringLiteral("„([^”]+)”"));
    QStringList found;
    for (auto match = named.globalMatch(text); match.hasNext();)
        for (auto item = each.globalMatch(match.next().captured(1)); item.hasNext();) found << item.next().captured(1);
    return found;
}

// The menu paths of the guide: quoted texts with " → " between the steps.
QStringList MenuPaths(const QString& text) {
    const QRegularExpression quoted(QStringLiteral("„([^”]+ → [^”]+)”"));
    QStringList paths;
    for (auto match = quoted.globalMatch(text); match.hasNext();) paths << match.next().captured(1);
    return paths;
}

QString Shown(const QString& text) {
    return WithoutMnemonic(text).trimmed();
}

// Every leaf item of the menu with its path from the menu bar.
void CollectMenuPaths(QMenu* menu, const QString& path, std::map<QString, QAction*>& paths) {
    for (QAction* action : menu->actions()) {
        if (action->isSeparator() || !action->isVisible()) continue;
        const QString here = path + QStringLiteral(" → ") + Shown(action->text());
        if (action->menu())
            CollectMenuPaths(action->menu(), here, paths);
        else
            paths[here] = action;
    }
}

std::map<QString, QAction*> MainMenuPaths() {
    std::map<QString, QAction*> paths;
    for (QAction* top : FormMainForm->MainMenu1->actions())
        if (top->menu()) CollectMenuPaths(top->menu(), Shown(top->text()), paths);
    return paths;
}

// A tab's caption without the count the program adds ("Pliki (3)").
QString TabCaption(const QString& text) {
    static const QRegularExpression count(QStringLiteral("\\s*\\(\\d+\\)$"));
    return Shown(QString(text).remove(count));
}

// The texts the windows show, by kind, gathered over every window the
// program made and the titles the scenes saw.
struct ProgramTexts {
    QSet<QString> Titles, Tabs, Buttons, Fields, Options;
};

void CollectTexts(QWidget* window, ProgramTexts& texts) {
    for (QTabWidget* tabs : window->findChildren<QTabWidget*>())
        for (int i = 0; i < tabs->count(); ++i) texts.Tabs << TabCaption(tabs->tabText(i));
    for (QAbstractButton* button : window->findChildren<QAbstractButton*>()) {
        const QString text = Shown(button->text());
        if (text.isEmpty()) continue;
        texts.Buttons << text;
        if (button->isCheckable()) texts.Options << text;
    }
    for (QLabel* label : window->findChildren<QLabel*>()) {
        QString text = Shown(label->text());
        if (text.endsWith(QLatin1Char(':'))) text.chop(1);
        if (!text.isEmpty() && label->textFormat() != Qt::RichText) texts.Fields << text;
    }
    for (QGroupBox* box : window->findChildren<QGroupBox*>()) texts.Fields << Shown(box->title());
    for (QComboBox* combo : window->findChildren<QComboBox*>())
        for (int i = 0; i < combo->count(); ++i) texts.Options << Shown(combo->itemText(i));
}

class UserGuideTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto service = std::make_unique<GuideUi>();
        Guide = service.get();
        SetUi(std::move(service));
        CreateProgramInstances();
    }
    void TearDown() override {
        DestroyProgramInstances();
        TakeUi();
    }

    PrivateHome Home;
    GuideUi* Guide = nullptr;
};

TEST_F(UserGuideTest, EveryMenuPathLeadsToAnItemOfTheMainMenuAndEveryItemIsDescribed) {
    const std::map<QString, QAction*> items = MainMenuPaths();
    ASSERT_GE(items.size(), 15u);
    const QStringList named = MenuPaths(GuideText());
    for (const QString& path : named) EXPECT_TRUE(items.count(path)) << "no such menu item: " << path.toStdString();
    for (const auto& [path, action] : items)
        EXPECT_TRUE(named.contains(path)) << "the guide does not describe " << path.toStdString();
}

TEST_F(UserGuideTest, WindowsTabsButtonsFieldsAndOptionsAreNamedAsTheProgramShowsThem) {
    ProgramTexts texts;
    // The titles as the windows show them when the program opens them.
    QSet<QString> shownWindows;
    Guide->onShown = [&](QWidget& window) {
        texts.Titles << window.windowTitle();
        shownWindows << window.objectName();
    };
    RunGuideScenes(*Guide, QStringLiteral(DOKARIUM_BIN_DIR "baza.temp"));
    EXPECT_EQ(Guide->problems, QStringList());
    // The main window shows the archive's path after its name.
    texts.Titles << FormMainForm->windowTitle().section(QStringLiteral(" ["), 0, 0);
    for (QWidget* window : QApplication::topLevelWidgets()) {
        CollectTexts(window, texts);
        // A window the scenes never opened counts with the title it was made with.
        QList<QDialog*> dialogs = window->findChildren<QDialog*>();
        dialogs << qobject_cast<QDialog*>(window);
        for (QDialog* dialog : dialogs)
            if (dialog && !shownWindows.contains(dialog->objectName())) texts.Titles << dialog->windowTitle();
    }

    const QString guide = GuideText();
    const struct {
        const char* what;
        const char* stems;
        const QSet<QString>& known;
    } kinds[] = {
        {"window", "okn", texts.Titles},       {"tab", "zakład", texts.Tabs},
        {"button", "przycisk", texts.Buttons}, {"field", "pol[eau]\\b|pól|pola", texts.Fields},
        {"option", "opcj", texts.Options},
    };
    for (const auto& kind : kinds) {
        const QStringList named = QuotedAfter(guide, QString::fromUtf8(kind.stems));
        EXPECT_FALSE(named.isEmpty()) << "the guide names no " << kind.what;
        for (const QString& name : named)
            EXPECT_TRUE(kind.known.contains(name)) << "no " << kind.what << " „" << name.toStdString() << "”";
    }
}

// The messages and questions the guide quotes: after "komunikat",
// "wyjaśnienie" and "pyta" (any ending, lists included), and at the head of
// each item of the chapter on what to do when something goes wrong.
QStringList QuotedMessages(const QString& guide) {
    QStringList quotes = QuotedAfter(guide, QStringLiteral("komunikat|wyjaśnieni|pyta"));
    const QString trouble =
        guide.section(QStringLiteral("## Gdy coś pójdzie nie tak"), 1).section(QStringLiteral("\n## "), 0, 0);
    const QRegularExpression head(QStringLiteral("^- ((?:„[^”]+”(?:\\s+(?:lub|albo|i)\\s+)?)+)"),
                                  QRegularExpression::MultilineOption);
    const QRegularExpression each(QStringLiteral("„([^”]+)”"));
    for (auto item = head.globalMatch(trouble); item.hasNext();)
        for (auto quote = each.globalMatch(item.next().captured(1)); quote.hasNext();)
            quotes << quote.next().captured(1);
    quotes.removeDuplicates();
    return quotes;
}

// Whether the program showed the quoted text: a whole message or question,
// or a line of one, also followed by a colon (a name comes after it) or by
// its reason in brackets.
bool ProgramShowed(const QStringList& shown, const QString& quote) {
    for (const QString& text : shown)
        for (const QString& line : text.split(QLatin1Char('\n'))) {
            const QString part = line.trimmed();
            // The quote, or the quote with its reason in brackets; either may
            // end in a colon before the path on the next line.
            const QString body = part.endsWith(QLatin1Char(':')) ? part.chopped(1) : part;
            if (part == quote || body == quote || (body.startsWith(quote + QStringLiteral(" (")) && body.endsWith(QLatin1Char(')'))))
                return true;
        }
    return false;
}

// Runs the main menu's item at the path ("Dokumenty → Dodaj...").
void Trigger(const QString& path) {
    const std::map<QString, QAction*> items = MainMenuPaths();
    const auto item = items.find(path);
    ASSERT_NE(item, items.end()) << path.toStdString();
    item->second->trigger();
}

// Every message and question the guide quotes is one the program shows:
// each situation the guide tells of is brought about through the program's
// windows over the guide's sample archive, and what the program shows then
// is compared with the guide's words.
TEST_F(UserGuideTest, EveryQuotedMessageIsOneTheProgramShows) {
    RunGuideScenes(*Guide, QStringLiteral(DOKARIUM_BIN_DIR "baza.temp"));
    ASSERT_EQ(Guide->problems, QStringList());
    TakeUi();
    ScriptedUi& user = InstallScriptedUi();
    TFormMainForm& main = *FormMainForm;
    QTemporaryDir work;
    const QString folder = work.path() + QLatin1Char('/');

    // A file chosen as an archive that is no archive.
    ASSERT_TRUE(WriteFileBytes(folder + "notatki.dkf", "to nie jest archiwum"));
    user.OnModal<TFormZmianaBazyDanych>([](TFormZmianaBazyDanych&) {});
    main.OpenDatabase(folder + "notatki.dkf");

    // The mail of the selected document with nothing selected (the other
    // commands on it are disabled then).
    main.ListViewItems->clearSelection();
    Trigger(QStringLiteral("Plik → Wyślij zaznaczony dokument pocztą e-mail..."));

    // A new document saved without a name, without a validity date, with a
    // wrong one, then refused by the database; left without saving.
    ExecuteInFile(gModel->DatabasePath,
                  "create trigger odmowa before insert on DOK_ITEMS begin select raise(abort, 'nie'); end;");
    user.answers.push_back(2);
    user.OnModal<TDokariumItemForm>([](TDokariumItemForm& editor) {
        editor.AdvComboBoxTyp->setCurrentIndex(2);
        editor.ButtonZapisz->click();
        editor.AdvEditNazwa->setPlainText(QStringLiteral("Gwarancja – odkurzacz"));
        editor.ButtonZapisz->click();
        editor.AdvEditDataWaznosci->setText(QStringLiteral("31-02-2030"));
        editor.ButtonZapisz->click();
        editor.AdvEditDataWaznosci->setText(QStringLiteral("28-02-2030"));
        editor.ButtonZapisz->click();
        editor.ButtonZamknij->click();
    });
    Trigger(QStringLiteral("Dokumenty → Dodaj..."));
    ExecuteInFile(gModel->DatabasePath, "drop trigger odmowa;");

    // Files dropped on the list, and documents to delete: both asked about,
    // and given up.
    ASSERT_TRUE(WriteFileBytes(folder + "a.pdf", "%PDF-1.4\n") && WriteFileBytes(folder + "b.pdf", "%PDF-1.4\n"));
    user.answers.push_back(0);
    DropFilesOn(main.ListViewItems->viewport(), {folder + "a.pdf", folder + "b.pdf"});
    main.ListViewItems->selectRow(0);
    user.answers.push_back(2);
    Trigger(QStringLiteral("Dokumenty → Usuń"));

    // A message: no recipient, sent, and not sent (nothing listens).
    gSmtpUseSsl = false;
    gSmtpUser.clear();
    gSmtpServer = QStringLiteral("127.0.0.1");
    const auto send = [&](bool withRecipient) {
        user.OnModal<TFormSendMail>([withRecipient](TFormSendMail& mail) {
            mail.TimeLimits.ConnectMs = 5000;
            if (!withRecipient) {
                mail.AdvEditSendto->clear();
                mail.Button2->click();
            }
            mail.AdvEditSendto->setText(QStringLiteral("anna.kowalska@example.pl"));
            QSignalSpy done(&mail, &TFormSendMail::SendingDone);
            mail.Button2->click();
            if (done.isEmpty()) {
                EXPECT_TRUE(done.wait(60000));
            }
        });
        Trigger(QStringLiteral("Plik → Wyślij e-mail..."));
    };
    {
        LocalSmtpServer::Options plain;
        plain.Tls = false;
        plain.Login = false;
        const LocalSmtpServer server(plain);
        ASSERT_TRUE(server.Started());
        gSmtpPort = server.Port();
        send(false);
    }
    send(true);  // the server is gone: its port refuses

    // The guide missing beside the program, then no program for it; the
    // update page with no browser.
    gProgramFolder = folder + "program/";
    ASSERT_TRUE(QDir().mkpath(gProgramFolder));
    Trigger(QStringLiteral("Pomoc → Pomoc [format PDF]"));
    ASSERT_TRUE(WriteFileBytes(gProgramFolder + "dk.pdf", "%PDF-1.4\n"));
    Trigger(QStringLiteral("Pomoc → Pomoc [format PDF]"));
    Trigger(QStringLiteral("Pomoc → Sprawdź czy jest nowa wersja"));

    // A restore into a folder that holds a Dokarium folder already.
    ASSERT_TRUE(QDir().mkpath(folder + "cel/Dokarium"));
    user.OnModal<TFormBackup>([&folder](TFormBackup& backup) {
        backup.AdvEditKopia->setText(folder + "a.pdf");
        backup.AdvEditFolderOdt->setText(folder + "cel");
        backup.Button1->click();
    });
    Trigger(QStringLiteral("Plik → Kopia danych → Odtwórz dane z kopii..."));

    // Settings that cannot be written: a folder where the file should be.
    ASSERT_TRUE(QFile::remove(gSettingsFile) && QDir().mkpath(gSettingsFile));
    main.LoadSaveSettings(false);
    ASSERT_TRUE(QDir(gSettingsFile).removeRecursively());

    // The open archive cut short by another program, then read again (a
    // click in the filter tree): the list's reload cannot read it. The archive is put back whole after.
    {
        const QString archive = gModel->DatabasePath;
        const QString whole = folder + "whole.dkf";
        ASSERT_TRUE(QFile::copy(archive, whole));
        CutDatabaseFile(archive, 2);
        const auto favourites = main.TreeViewKat->findItems(QStringLiteral("Ulubione"), Qt::MatchStartsWith | Qt::MatchRecursive);
        ASSERT_FALSE(favourites.isEmpty());
        main.TreeViewKat->setCurrentItem(favourites.first());
        ASSERT_TRUE(QFile::remove(archive) && QFile::copy(whole, archive));
        main.OpenDatabase(archive);
    }

    // Scanning with no scanner, then with one that fails; last, since SANE's
    // test backend may leave a lock of the C library held when it stops
    // its reader (see tests/support/sane_hang_retry.sh).
    for (const bool present : {false, true}) {
        const SaneTestConfig scanner({{"read-status-code", "\"SANE_STATUS_IO_ERROR\""}}, present);
        user.OnModal<TFormSkanuj>([&user](TFormSkanuj& scan) {
            user.OnModal<ScanAcquireDialog>([](ScanAcquireDialog& acquire) {
                EXPECT_TRUE(
                    QTest::qWaitFor([&] { return acquire.ButtonScan->isEnabled() || !acquire.isVisible(); }, 60000));
                if (acquire.isVisible()) acquire.ButtonScan->click();
                EXPECT_TRUE(QTest::qWaitFor([&] { return !acquire.isVisible(); }, 60000));
            });
            scan.Button3->click();
        });
        main.SpeedButton1Click();
        SaneSession::ReleaseProgramSession();
    }

    EXPECT_EQ(user.unexpected, 0);
    const QStringList shown = user.Messages() + user.Questions();
    const QStringList quoted = QuotedMessages(GuideText());
    EXPECT_GE(quoted.size(), 20);
    for (const QString& quote : quoted)
        EXPECT_TRUE(ProgramShowed(shown, quote)) << "the program never showed „" << quote.toStdString() << "”";
    if (HasFailure()) ADD_FAILURE() << "shown:\n" << shown.join(QStringLiteral("\n--\n")).toStdString();
}

// The pictures show a home folder a reader could have, never the temporary
// one the guide was made in: the editor's file list, the backup folder and
// the database chooser show paths in it.
TEST_F(UserGuideTest, PicturesShowAPlausibleHomeFolder) {
    const QString madeIn = QDir::homePath();
    QStringList leaks;
    QSet<QString> showingHome;
    Guide->onPicture = [&](QWidget& window, const QString& name) {
        VisitShownTexts(window, [&](const QString& text, const auto&) {
            if (text.contains(madeIn)) leaks << name + QStringLiteral(": ") + text;
            if (text.contains(kGuideShownHome + QLatin1Char('/'))) showingHome << name;
        });
    };
    RunGuideScenes(*Guide, QStringLiteral(DOKARIUM_BIN_DIR "baza.temp"));
    EXPECT_EQ(Guide->problems, QStringList());
    EXPECT_EQ(leaks, QStringList());
    for (const char* picture : {"edytor_pliki.png", "kopia_tworzenie.png", "kopia_odtwarzanie.png", "wybor_bazy.png"})
        EXPECT_TRUE(showingHome.contains(QString::fromLatin1(picture))) << picture;
}

}  // namespace
