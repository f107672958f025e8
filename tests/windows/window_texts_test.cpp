/*
 * Checks the WindowTexts() table against the shown windows. Each entry pairs a window, a control
 * and a property with a section and its Polish text. The fixture opens an archive and gives
 * gLangAdmin a private LANG folder. Clicking the flag images on AdvPanel6 switches the language:
 * Image3 to English, Image2 back to Polish. ShownText reads what a user sees in an entry's place,
 * and ShownTexts snapshots every place so that switches can be compared. Tests also read EN.txt,
 * which gLangAdmin writes when the language goes back to Polish.
 */
#include "windows/window_texts.h"

#include "data/archive_model.h"
#include "data/program_settings.h"
#include "lang/lang_admin.h"
#include "main_form_fixture.h"
#include "platform/text_compare.h"
#include "support/qt_printers.h"
#include "windows/controls/clickable_image.h"
#include "windows/dokarium_item_form.h"
#include "windows/form_main_form.h"
#include "windows/form_send_mail.h"
#include "windows/form_ustawienia_programu.h"
#include "windows/menu_mnemonics.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAction>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QListView>
#include <QMap>
#include <QMenu>
#include <QSet>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace {

// The table's strings are UTF-8 char pointers and include Polish letters, so they are not read as
// Latin-1.
QString Utf8(const char* text) {
    return QString::fromUtf8(text);
}

// Builds the language-file key, for example section "MF" and text "Plik" give "MF_Plik", the left
// side of a line in EN.txt.
QString KeyOf(const WindowText& entry) {
    return Utf8(entry.section) + "_" + Utf8(entry.text);
}

// Where a text shows, as one name: window/control/column.
QString PlaceOf(const WindowText& entry) {
    // For example "FormMainForm/HTMLabel1". An entry with no control gives "Window/caption", and a
    // Column entry appends its index, as in "Window/Control/2".
    QString place = Utf8(entry.window) + "/" + (entry.control ? Utf8(entry.control) : QString("caption"));
    if (entry.target.property == TextProperty::Column) place += QString("/%1").arg(entry.target.column);
    return place;
}

// What the user sees in a text's place: a separator reads "-".
QString ShownText(const WindowText& entry) {
    // A missing control yields a marker text instead of a crash, so the comparisons in the tests
    // fail with the place named.
    QObject* target = WindowTextTarget(entry);
    if (!target) return "<no such control>";
    switch (entry.target.property) {
        case TextProperty::Caption:
        case TextProperty::ArchiveCaption:
            return static_cast<QWidget*>(target)->windowTitle();
        case TextProperty::Column:
            // A QListView has no header, so a column text shown on one is read from its accessible
            // name.
            if (auto* list = qobject_cast<QListView*>(target)) return list->accessibleName();
            return qobject_cast<QAbstractItemView*>(target)
                ->model()
                ->headerData(entry.target.column, Qt::Horizontal)
                .toString();
        default:
            break;
    }
    if (auto* item = qobject_cast<QAction*>(target)) return item->isSeparator() ? "-" : WithoutMnemonic(item->text());
    if (auto* menu = qobject_cast<QMenu*>(target)) return WithoutMnemonic(menu->title());
    if (auto* button = qobject_cast<QAbstractButton*>(target)) return button->text();
    if (auto* label = qobject_cast<QLabel*>(target)) return label->text();
    if (auto* group = qobject_cast<QGroupBox*>(target)) return group->title();
    // A tab page's parent is the QStackedWidget inside a QTabWidget, so a page's text is its label
    // on the tab bar.
    auto* page = static_cast<QWidget*>(target);
    if (qobject_cast<QStackedWidget*>(page->parentWidget()))
        if (auto* tabs = qobject_cast<QTabWidget*>(page->parentWidget()->parentWidget()))
            return tabs->tabText(tabs->indexOf(page));
    return "<no caption>";
}

// Registered entries are skipped because they have no control to show them in. Keys are places, so
// two snapshots compare place by place.
QMap<QString, QString> ShownTexts() {
    QMap<QString, QString> shown;
    for (const WindowText& entry : WindowTexts())
        if (entry.target.property != TextProperty::Registered) shown[PlaceOf(entry)] = ShownText(entry);
    return shown;
}

// The places whose key the pass meets a second time.
const QSet<QString> kMarkedAtSecondLookup = {
    "FormMainForm/HTMLabel1",
    "FormMainForm/SpeedButtonDodajM",
    "FormMainForm/SpeedButtonEdytujM",
    "FormMainForm/SpeedButtonUsunM",
    "DokariumItemForm/SpeedButtonDokDodaj",
    "DokariumItemForm/SpeedButtondokEdytuj",
    "DokariumItemForm/SpeedButtonDokUsun",
    "DokariumItemForm/SpeedButton13",
    "DokariumItemForm/SpeedButtonZdjUsun",
    "DokariumItemForm/Label1",
    "DokariumItemForm/SpeedButtonUsunZdjecie",
    "DokariumItemForm/Usu1",
    "DokariumItemForm/Pokasownik1",
    "FormBackup/SpeedButton2",
    "FormSkanuj/Button3",
};

// The main window over an open archive, with a private program folder whose
// LANG folder the language files go to.
class WindowTextsTest : public MainFormFixture {
protected:
    // gProgramFolder points at the temporary directory, so LANG/EN.txt is read and written there.
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(MainFormFixture::SetUp());
        ASSERT_TRUE(Program.isValid());
        Archive = MakeArchive("archiwum.dkf");
        StartWith(Archive);
        gProgramFolder = Program.path() + "/";
        ASSERT_TRUE(QDir().mkpath(gProgramFolder + "LANG"));
    }
    void TearDown() override {
        // gLangAdmin is global. Setting Polish again keeps one test's language from leaking into
        // the next.
        gLangAdmin.SetLanguage(gProgramFolder, "PL");
        MainFormFixture::TearDown();
    }

    QString EnglishFile() const { return gProgramFolder + "LANG/EN.txt"; }
    // The file must start with the UTF-8 byte order mark and end with CRLF. The three mark bytes
    // are dropped, and the empty piece after the last CRLF is removed: "A=B\r\n" splits into "A=B"
    // and "", leaving just "A=B".
    QStringList EnglishLines() const {
        QByteArray bytes = FileBytes(EnglishFile());
        EXPECT_TRUE(bytes.startsWith("\xEF\xBB\xBF"));
        EXPECT_TRUE(bytes.endsWith("\r\n"));
        QStringList lines = QString::fromUtf8(bytes.mid(3)).split("\r\n");
        lines.removeLast();
        return lines;
    }

    // The flags as the user clicks them on the shown panel.
    void ClickFlag(ClickableImage* flag) {
        // The flag panel is hidden by default, so it is shown and the window exposed before the
        // click. This lets the real mouse click reach a visible flag.
        Form->AdvPanel6->show();
        Form->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(Form));
        ASSERT_TRUE(flag->isVisible());
        QTest::mouseClick(flag, Qt::LeftButton);
    }

    QTemporaryDir Program;
    QString Archive;
};

// Every entry except Registered must resolve to a target with a readable text. A named control
// must exist exactly once among the top-level windows of its window's name. The table must hold
// 286 keys once case is ignored.
TEST_F(WindowTextsTest, EveryTextHasOnePlaceInItsWindow) {
    QSet<QString> keys;
    for (const WindowText& entry : WindowTexts()) {
        keys << KeyOf(entry).toLower();
        if (entry.target.property == TextProperty::Registered) continue;
        SCOPED_TRACE(PlaceOf(entry).toStdString());
        QObject* target = WindowTextTarget(entry);
        ASSERT_NE(target, nullptr);
        EXPECT_NE(ShownText(entry), "<no caption>");
        // Caption entries have no control name to search for.
        if (!entry.control) continue;
        int found = 0;
        for (const QWidget* window : QApplication::topLevelWidgets())
            if (window->objectName() == Utf8(entry.window))
                found += window->findChildren<QObject*>(Utf8(entry.control)).size();
        EXPECT_EQ(found, 1);
    }
    // Keys are compared without regard to case.
    EXPECT_EQ(keys.size(), 286);
}

TEST_F(WindowTextsTest, WhileThePanelIsHiddenNoLanguageFileIsReadOrWrittenAndTextsStayPolish) {
    // An English file that already exists must come out of the test byte for byte unchanged.
    ASSERT_TRUE(WriteFileBytes(EnglishFile(), "MF_Dokarium=Docarium\r\nMF_Plik=File\r\n"));
    const QMap<QString, QString> before = ShownTexts();
    Form->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(Form));
    EXPECT_FALSE(Form->AdvPanel6->isVisible());
    EXPECT_FALSE(Form->Image2->isVisible());
    EXPECT_FALSE(Form->Image3->isVisible());

    // Clicks where the flags stand on the panel's right-hand end of the
    // banner reach no flag.
    for (const QPoint flag : {QPoint(86 + 9, 10 + 6), QPoint(86 + 9, 29 + 6)}) {
        // The click lands 119 pixels in from AdvPanel1's right edge plus the flag's offset. For
        // the first flag that is x = width − 119 + 95, y = 16, mapped into Form.
        const QPoint inBanner(Form->AdvPanel1->width() - 119 + flag.x(), flag.y());
        QTest::mouseClick(Form->windowHandle(), Qt::LeftButton, {}, Form->AdvPanel1->mapTo(Form, inBanner));
    }
    // With no document selected this shows a message whose text is looked up, which must not load
    // the English file.
    Form->Wylijzaznaczonydokumentpocztemail1->trigger();  // a message, looked up while showing it

    EXPECT_EQ(ShownTexts(), before);
    EXPECT_EQ(Form->windowTitle(), "Dokarium [" + Archive + "]");
    EXPECT_EQ(Scripted->Messages(), QStringList{"Zaznacz dokument na liście!"});
    EXPECT_EQ(gLangAdmin.Text("MF", "Plik"), "Plik");
    // No entries were collected, since no English lookup ever happened.
    EXPECT_EQ(gLangAdmin.Entries().Count(), 0);
    EXPECT_EQ(FileBytes(EnglishFile()), "MF_Dokarium=Docarium\r\nMF_Plik=File\r\n");
    EXPECT_EQ(QDir(gProgramFolder + "LANG").entryList(QDir::Files), QStringList{"EN.txt"});
}

TEST_F(WindowTextsTest, EnglishWithoutAFileShowsPolishAtTheFirstLookupAndMarkedTextAtTheNext) {
    // Switches to English with no EN.txt present.
    ClickFlag(Form->Image3);

    for (const WindowText& entry : WindowTexts()) {
        if (entry.target.property == TextProperty::Registered) continue;
        SCOPED_TRACE(PlaceOf(entry).toStdString());
        QString expected = Utf8(entry.text);
        if (kMarkedAtSecondLookup.contains(PlaceOf(entry))) expected = "NEW_" + expected;
        // Entries of the ArchiveCaption kind also show the open archive's path in brackets after
        // the text.
        if (entry.target.property == TextProperty::ArchiveCaption) expected += " [" + Archive + "]";
        EXPECT_EQ(ShownText(entry), expected);
    }
    // The separator became an ordinary item; the one before it did not.
    auto* editor = DokariumItemForm;
    // The separator's text "-" became "NEW_-", so the item is an ordinary one now, while N1 is
    // still a separator.
    EXPECT_FALSE(editor->Pokasownik1->isSeparator());
    EXPECT_EQ(WithoutMnemonic(editor->Pokasownik1->text()), "NEW_-");
    EXPECT_TRUE(editor->N1->isSeparator());

    // Registered messages show marked when they are shown.
    Form->Wylijzaznaczonydokumentpocztemail1->trigger();
    EXPECT_EQ(Scripted->Messages(), QStringList{"NEW_Zaznacz dokument na liście!"});
    EXPECT_EQ(Scripted->unexpected, 0);
}

TEST_F(WindowTextsTest, BackToPolishWritesTheEnglishFileAndRestoresThePolishTexts) {
    // Polish as laid out, kept for the comparison after the round trip.
    const QMap<QString, QString> layout = ShownTexts();
    ClickFlag(Form->Image3);
    ClickFlag(Form->Image2);

    const QStringList lines = EnglishLines();
    // One line per distinct key: the 286 counted by EveryTextHasOnePlaceInItsWindow.
    EXPECT_EQ(lines.size(), 286);
    for (const QString& line : {QString("KOM_Uwaga=NEW_Uwaga"), QString("KOM_Nowy dokument=NEW_Nowy dokument"),
                                QString("DokariumItemForm_-=NEW_-"), QString("MF_Dokarium=NEW_Dokarium"),
                                "FormUstawieniaProgramu_" + Utf8(kMailServerHint) + "=NEW_" + Utf8(kMailServerHint),
                                QString("FormSendMail_Ustawienia poczty e-mail ...=NEW_Ustawienia poczty e-mail ...")})
        EXPECT_TRUE(lines.contains(line)) << line.toStdString();
    // The file's order must match a case-insensitive sort by CompareTextIgnoreCase.
    QStringList sorted = lines;
    std::sort(sorted.begin(), sorted.end(),
              [](const QString& a, const QString& b) { return CompareTextIgnoreCase(a, b) < 0; });
    EXPECT_EQ(lines, sorted);

    // Polish again: exactly five captions read otherwise than the layouts.
    QMap<QString, QString> changed;
    const QMap<QString, QString> now = ShownTexts();
    // layout.value returns an empty string for a place missing from the snapshot, so a new place
    // also counts as changed.
    for (auto shown = now.begin(); shown != now.end(); ++shown)
        if (layout.value(shown.key()) != shown.value()) changed[shown.key()] = shown.value();
    EXPECT_EQ(changed, (QMap<QString, QString>{{"FormMainForm/SpeedButtonPDFZdjecia", "Zdjecia"},
                                               {"FormMainForm/SpeedButtonDodajM", "Dodaj"},
                                               {"FormMainForm/SpeedButtonEdytujM", "Edytuj"},
                                               {"FormMainForm/SpeedButtonPDFM", "Wydruk"},
                                               {"FormMainForm/Pomocdoprogramu1", "Pomoc on-line..."}}));
    EXPECT_TRUE(DokariumItemForm->Pokasownik1->isSeparator());
    EXPECT_EQ(Form->windowTitle(), "Dokarium [" + Archive + "]");
    EXPECT_EQ(gLangAdmin.Text("KOM", "Uwaga"), "Uwaga");
}

TEST_F(WindowTextsTest, TheEnglishFileAlsoListsTextsLookedUpWhileEnglishWasOn) {
    // SpeedButton2 rebuilds the filter tree and the message is shown, both while English is on.
    // Their keys must still reach the file written on the switch back.
    ClickFlag(Form->Image3);
    Form->SpeedButton2->click();                          // the filter tree, made again
    Form->Wylijzaznaczonydokumentpocztemail1->trigger();  // a message
    ClickFlag(Form->Image2);

    const QStringList lines = EnglishLines();
    for (const char* line : {"KOM_PLIKI_Pliki=NEW_Pliki", "KOM_PLIKI_Tak=NEW_Tak", "KOM_PLIKI_Nie=NEW_Nie",
                             "KOM_PLIKI_Zdjęcia/Skany=NEW_Zdjęcia/Skany",
                             "KOM_Zaznacz dokument na liście!=NEW_Zaznacz dokument na liście!"})
        EXPECT_TRUE(lines.contains(Utf8(line))) << line;
    // Four lines beyond the 286 from the window table.
    EXPECT_EQ(lines.size(), 286 + 4);
}

TEST_F(WindowTextsTest, AnEnglishFileTranslatesEveryWindowAndTheMainCaptionKeepsTheOpenArchive) {
    // The archive open at the moment of the switch is the one named.
    const QString second = MakeArchive("druga.dkf");
    // ChooserOpens scripts the chooser to return second, and Otwrz1 opens it, so the archive in
    // the caption is the second one.
    ChooserOpens(second);
    Form->Otwrz1->trigger();
    ASSERT_EQ(gModel->DatabasePath, second);

    // The file starts with the UTF-8 byte order mark and has one line per distinct key, for
    // example "MF_Plik=EN Plik\r\n". Keys shared by several places are written only once.
    QByteArray file = "\xEF\xBB\xBF";
    QSet<QString> written;
    for (const WindowText& entry : WindowTexts())
        if (!written.contains(KeyOf(entry))) {
            written << KeyOf(entry);
            file += (KeyOf(entry) + "=EN " + Utf8(entry.text) + "\r\n").toUtf8();
        }
    ASSERT_TRUE(WriteFileBytes(EnglishFile(), file));
    ClickFlag(Form->Image3);

    for (const WindowText& entry : WindowTexts()) {
        if (entry.target.property == TextProperty::Registered) continue;
        SCOPED_TRACE(PlaceOf(entry).toStdString());
        QString expected = "EN " + Utf8(entry.text);
        if (entry.target.property == TextProperty::ArchiveCaption) expected += " [" + second + "]";
        EXPECT_EQ(ShownText(entry), expected);
    }
    // N1's "-" became "EN -", so it is no longer a separator.
    EXPECT_FALSE(DokariumItemForm->N1->isSeparator());
    EXPECT_EQ(Form->windowTitle(), "EN Dokarium [" + second + "]");

    // Texts composed later come from the file too.
    Form->Wylijzaznaczonydokumentpocztemail1->trigger();
    EXPECT_EQ(Scripted->Messages(), QStringList{"EN Zaznacz dokument na liście!"});
    Form->SpeedButton2->click();
    // The tree is rebuilt on the click, so its first item's text is looked up again in English.
    EXPECT_TRUE(Form->TreeViewKat->topLevelItem(0)->text(0).startsWith("EN Wszystkie dokumenty"));
    EXPECT_EQ(Scripted->unexpected, 0);
}

TEST_F(WindowTextsTest, APressOnAFlagReleasedOffItSwitchesNothing) {
    Form->AdvPanel6->show();
    Form->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(Form));
    // The press on Image3 is released at (30, 6), off the flag. A right click follows. Neither
    // must switch the language or collect entries.
    QTest::mousePress(Form->Image3, Qt::LeftButton);
    QTest::mouseRelease(Form->Image3, Qt::LeftButton, {}, QPoint(30, 6));
    QTest::mouseClick(Form->Image3, Qt::RightButton);
    EXPECT_EQ(gLangAdmin.Text("KOM", "Uwaga"), "Uwaga");
    EXPECT_EQ(gLangAdmin.Entries().Count(), 0);
}

TEST_F(WindowTextsTest, AnImageWithAnotherTagOnlyAppliesTheTextsAgain) {
    Form->SpeedButtonDodajM->setText("zmieniony");
    // An image named Image9 with tag 3, handed straight to Image2Click. It must bring back the
    // laid-out Polish text over "zmieniony", keep Polish on and write no English file.
    ClickableImage other(QStringLiteral("Image9"), 3);
    Form->Image2Click(&other);
    EXPECT_EQ(WithoutMnemonic(Form->SpeedButtonDodajM->text()), "Dodaj");
    EXPECT_EQ(gLangAdmin.Text("KOM", "Uwaga"), "Uwaga");
    EXPECT_FALSE(QFileInfo::exists(EnglishFile()));
}

}  // namespace
