// The user guide (resources/help/dk.txt, laid out as dk.pdf) names the
// program's menus, windows, tabs, buttons and fields as the program shows
// them. The guide writes a menu path as „Plik → Kopia danych → Utwórz
// kopię...” and names a window, tab, button, field or option by the word
// before its quoted text: okno „Ustawienia programu”, zakładka „Pliki”,
// przycisk „Zapisz”, pole „Nazwa”, opcja „Użyj SSL”. The windows are the
// ones the guide's own scenes open through the program's commands, with the
// titles they show then.
#include "app/guide_scenes.h"
#include "support/private_home.h"
#include "support/qt_printers.h"
#include "windows/form_main_form.h"
#include "windows/menu_mnemonics.h"
#include "windows/program_bootstrap.h"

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
#include <QRegularExpression>
#include <QSet>
#include <QTabWidget>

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
