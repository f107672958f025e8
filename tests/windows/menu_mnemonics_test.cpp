// The menus can be worked from the keyboard: every menu title and item
// carries a mnemonic, unique within its menu, Alt+letter opens a menu of the
// main window and the letters reach its commands; the marks survive the
// catalogue giving the menus their texts in another language and back.
#include "windows/menu_mnemonics.h"

#include "data/program_settings.h"
#include "lang/lang_admin.h"
#include "main_form_fixture.h"
#include "support/gui/window_keys.h"
#include "windows/controls/clickable_image.h"
#include "windows/dokarium_item_form.h"
#include "windows/form_backup.h"
#include "windows/form_o_programie.h"
#include "windows/form_slownik.h"
#include "windows/form_ustawienia_programu.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// A menu's captions as written, submenus after their item: "Słowniki>".
QStringList Captions(const QWidget* menu) {
    QStringList captions;
    for (const QAction* item : menu->actions())
        if (!item->isSeparator()) captions << item->text() + (item->menu() ? ">" : "");
    return captions;
}

// The letter a caption's mark stands before, upper case; empty without one.
QString MarkedLetter(const QString& caption) {
    for (qsizetype i = 0; i + 1 < caption.size(); ++i) {
        if (caption[i] != '&') continue;
        if (caption[i + 1] != '&') return caption.mid(i + 1, 1).toUpper();
        ++i;
    }
    return QString();
}

// The captions of every menu of the main window and the editor, by menu.
QMap<QString, QStringList> EveryMenu() {
    QMap<QString, QStringList> menus;
    menus["MainMenu1"] = Captions(FormMainForm->MainMenu1);
    for (QMenu* menu : FormMainForm->MainMenu1->findChildren<QMenu*>())
        if (!menu->objectName().isEmpty()) menus[menu->objectName()] = Captions(menu);  // not the bar's overflow
    for (QMenu* menu : {DokariumItemForm->PopupMenuFunkcjeListy, DokariumItemForm->PopupMenuMail})
        menus[menu->objectName()] = Captions(menu);
    return menus;
}

const QMap<QString, QStringList> kPolishMenus = {
    {"MainMenu1", {"&Plik>", "&Dokumenty>", "&Ustawienia>", "Pomo&c>"}},
    {"Plik1",
     {"&Zmień bazę danych...", "&Kopia danych>", "&Wyślij e-mail...", "Wyślij zaznaczony &dokument pocztą e-mail...",
      "Z&akończ"}},
    {"Backup1", {"&Utwórz kopię...", "&Odtwórz dane z kopii..."}},
    {"Edycja1", {"&Dodaj...", "&Edytuj...", "&Usuń", "&Wydruk...", "&Słowniki>"}},
    {"Sowniki1", {"&Osoby...", "O&biekty...", "&Kategorie..."}},
    {"Ustawienia2", {"&Ustawienia programu..."}},
    {"Pomoc1", {"&Pomoc do programu", "Pomoc [&format PDF]", "&Sprawdź czy jest nowa wersja", "&O programie ..."}},
    {"PopupMenuFunkcjeListy", {"&Wybierz ze słownika", "&Usuń", "&Pokaż słownik"}},
    {"PopupMenuMail",
     {"&Dołącz wszystkie dokumenty i skany/zdjęcia", "Dołącz &tylko zaznaczone dokumenty lub skany/zdjęcia",
      "&Wiadomość bez załączników"}},
};

class MenuMnemonicsTest : public MainFormFixture {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(MainFormFixture::SetUp());
        ASSERT_TRUE(Program.isValid());
        StartWith(MakeArchive("archiwum.dkf"));
        gProgramFolder = Program.path() + "/";
        ASSERT_TRUE(QDir().mkpath(gProgramFolder + "LANG"));
        Form->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(Form));
    }
    void TearDown() override {
        gLangAdmin.SetLanguage(gProgramFolder, "PL");
        MainFormFixture::TearDown();
    }

    void SwitchLanguage(int tag) {
        ClickableImage flag(QStringLiteral("flag"), tag);
        Form->Image2Click(&flag);
    }

    QTemporaryDir Program;
};

TEST_F(MenuMnemonicsTest, EveryMenuItemHasAMnemonicUniqueInItsMenu) {
    const QMap<QString, QStringList> menus = EveryMenu();
    EXPECT_EQ(menus, kPolishMenus);
    for (auto menu = menus.begin(); menu != menus.end(); ++menu) {
        SCOPED_TRACE(menu.key().toStdString());
        QSet<QString> letters;
        for (const QString& caption : menu.value()) {
            const QString letter = MarkedLetter(caption);
            EXPECT_FALSE(letter.isEmpty()) << caption.toStdString();
            EXPECT_FALSE(letters.contains(letter)) << caption.toStdString();
            letters << letter;
        }
    }
}

TEST_F(MenuMnemonicsTest, AltAndTheLettersOpenTheMenusAndRunTheirCommands) {
    struct Case {
        const char* path;
        Qt::Key alt;
        QString letters;
        const char* window;
    };
    const Case cases[] = {
        {"Dokumenty → Słowniki → Osoby...", Qt::Key_D, "so", "FormSlownik"},
        {"Dokumenty → Słowniki → Obiekty...", Qt::Key_D, "sb", "FormSlownik"},
        {"Plik → Kopia danych → Odtwórz dane z kopii...", Qt::Key_P, "ko", "FormBackup"},
        {"Ustawienia → Ustawienia programu...", Qt::Key_U, "u", "FormUstawieniaProgramu"},
        {"Pomoc → O programie ...", Qt::Key_C, "o", "FormOProgramie"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        Scripted->shown.clear();
        // The window a dialog closed over is the active one again.
        Form->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(Form));
        Scripted->modals.push_back([](QWidget*) {});
        PressKeyInWindow(Form, c.alt, Qt::AltModifier);
        ASSERT_NE(QApplication::activePopupWidget(), nullptr);
        TypeIntoWindow(Form, c.letters);
        EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
        ASSERT_EQ(Scripted->shown.size(), 1u);
        EXPECT_EQ(Scripted->shown.front().kind, "modal");
        EXPECT_EQ(Scripted->shown.front().text, c.window);
    }
    EXPECT_EQ(Scripted->unexpected, 0);
}

TEST_F(MenuMnemonicsTest, ATranslationKeepsItsOwnMarksOtherTextsTakeAFreeLetterAndPolishComesBackAsBuilt) {
    ASSERT_TRUE(WriteFileBytes(gProgramFolder + "LANG/EN.txt",
                               "MF_Plik=&File\r\nMF_Dokumenty=Documents\r\nMF_Ustawienia=Display\r\n"
                               "MF_Osoby...=Persons...\r\nMF_Obiekty...=Places...\r\n"));
    SwitchLanguage(2);
    // "Pomoc" is not in the file: its first lookup shows the Polish text.
    EXPECT_EQ(Captions(Form->MainMenu1), QStringList({"&File>", "&Documents>", "D&isplay>", "Pomo&c>"}));
    EXPECT_EQ(Captions(Form->Sowniki1), QStringList({"&Persons...", "P&laces...", "&Kategorie..."}));
    // The catalogue's keys and the file's lines carry no marks.
    EXPECT_EQ(gLangAdmin.Text("MF", "Plik"), "&File");
    EXPECT_EQ(gLangAdmin.Text("MF", "Pomoc"), "NEW_Pomoc");

    SwitchLanguage(1);
    QMap<QString, QStringList> expected = kPolishMenus;
    // The catalogue's own Polish texts of these items differ from the
    // captions the menus are built with.
    expected["Edycja1"] = QStringList({"&Dodaj", "&Edytuj", "&Usuń", "&Wydruk", "&Słowniki>"});
    expected["Pomoc1"][0] = "&Pomoc on-line...";
    EXPECT_EQ(EveryMenu(), expected);
}

TEST_F(MenuMnemonicsTest, TheVisibleTextLosesOnlyTheMark) {
    const struct {
        const char* caption;
        const char* shown;
    } cases[] = {{"&Plik", "Plik"}, {"Z&akończ", "Zakończ"}, {"B&&B", "B&B"}, {"Faktury", "Faktury"}, {"A&", "A"}};
    for (const auto& c : cases) EXPECT_EQ(WithoutMnemonic(c.caption), c.shown) << c.caption;
    EXPECT_EQ(EscapedForMenu("B&B"), "B&&B");
}

}  // namespace
