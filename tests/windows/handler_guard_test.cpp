// Handlers connected through ConnectHandler catch at their own boundary: a
// failing handler's message is shown, no exception reaches Qt's event
// delivery, and the program goes on.
#include "windows/handler_guard.h"

#include "platform/sqlite_connection.h"
#include "support/scripted_ui.h"
#include "support/sqlite_file.h"
#include "windows/dokarium_application.h"

#include <QComboBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>
#include <new>
#include <stdexcept>

namespace {

// Test window with two handlers connected through ConnectHandler. ButtonClick throws a different
// kind of exception on each of its first three calls and returns normally on the fourth.
class Window : public QWidget {
public:
    Window() {
        Button = new QPushButton(QStringLiteral("Zapisz"), this);
        Combo = new QComboBox(this);
        Combo->addItems({QStringLiteral("nie dotyczy"), QStringLiteral("ważny do dnia")});
        ConnectHandler(Button, &QPushButton::clicked, this, &Window::ButtonClick);
        ConnectHandler(Combo, &QComboBox::currentIndexChanged, this, &Window::ComboChange);
    }
    void ButtonClick() {
        // Clicks counts every call, including those that throw, so the test can see that all four
        // clicks reached the handler.
        ++Clicks;
        if (Clicks == 1) throw std::runtime_error("Wystąpił błąd podczas zapisu do bazy danych");
        if (Clicks == 2) throw 42;
        if (Clicks == 3) throw std::bad_alloc();
    }
    void ComboChange(int index) { Index = index; }

    QPushButton* Button = nullptr;
    QComboBox* Combo = nullptr;
    int Clicks = 0;
    int Index = -1;
};

class HandlerGuardTest : public ::testing::Test {
protected:
    // Each test gets a fresh scripted UI that records message boxes; TearDown takes it away again.
    void SetUp() override { Scripted = &InstallScriptedUi(); }
    void TearDown() override { TakeUi(); }
    ScriptedUi* Scripted = nullptr;
};

TEST_F(HandlerGuardTest, AFailingClickHandlerShowsItsMessageAndTheWindowGoesOn) {
    Window window;
    window.show();
    // Four clicks give, in order, a std::runtime_error, an int, a std::bad_alloc and a normal
    // return.
    for (int i = 0; i < 4; ++i) QTest::mouseClick(window.Button, Qt::LeftButton);

    EXPECT_EQ(window.Clicks, 4);
    // Something not a std::exception, or memory running out, is still told
    // in Polish: never an empty box, never the library's English.
    EXPECT_EQ(Scripted->Messages(),
              (QStringList{"Wystąpił błąd podczas zapisu do bazy danych", "Wystąpił nieoczekiwany błąd programu.",
                           "Nie udało się dokończyć tej czynności (brak pamięci)"}));
    // EscapedExceptions stays 0, so none of the three exceptions got past the guard into the
    // application.
    EXPECT_EQ(DokariumApplication::EscapedExceptions(), 0);
}

// A write SQLite refuses (the database opened for reading) that no window
// caught: its reason in Polish, never SQLite's words or its statement.
TEST_F(HandlerGuardTest, ADatabaseFailureShowsItsReasonInPolishNeverTheStatement) {
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("archiwum.dkf"));
    CreateDatabaseFile(path, QStringLiteral("create table DOK_ITEMS (ID text);"));
    SqliteConnection connection;
    // Opened for reading only, so the insert in the handler fails and its error has to reach the
    // guard's message.
    ASSERT_TRUE(connection.OpenForReading(path));
    QPushButton button;
    ConnectHandler(&button, &QPushButton::clicked, &button, [&connection] {
        connection.Prepare(QStringLiteral("insert into DOK_ITEMS (ID) values ('{D1}')"))->Step();
    });
    button.click();
    EXPECT_EQ(Scripted->Messages(),
              QStringList{QStringLiteral("Wystąpił błąd bazy danych (baza danych jest tylko do odczytu)")});
}

// A handler may take fewer arguments than the signal sends: ComboChange gets only the index, and
// the lambda only the clicked signal's checked flag.
TEST_F(HandlerGuardTest, AHandlerGetsTheLeadingArgumentsItTakes) {
    Window window;
    window.Combo->setCurrentIndex(1);
    EXPECT_EQ(window.Index, 1);

    int row = -1;
    QPushButton button;
    ConnectHandler(&button, &QPushButton::clicked, &button, [&row](bool checked) { row = checked ? 1 : 0; });
    // The button is made checkable before the click, so the click sets checked to true and the
    // handler writes 1.
    button.setCheckable(true);
    button.click();
    EXPECT_EQ(row, 1);
}

TEST_F(HandlerGuardTest, TheConnectionEndsWithTheReceiver) {
    QPushButton button;
    int calls = 0;
    auto receiver = std::make_unique<QObject>();
    ConnectHandler(&button, &QPushButton::clicked, receiver.get(), [&calls] { ++calls; });
    button.click();
    // Destroying the receiver ends the connection, so the second click runs nothing.
    receiver.reset();
    button.click();
    EXPECT_EQ(calls, 1);
}

TEST_F(HandlerGuardTest, WithoutAUiServiceTheMessageIsDropped) {
    // With no UI service installed, the handler still runs and its exception is dropped. A new
    // scripted UI is installed afterwards so TearDown has one to take.
    TakeUi();
    bool ran = false;
    RunHandler([&ran] {
        ran = true;
        throw std::runtime_error("nikt tego nie zobaczy");
    });
    EXPECT_TRUE(ran);
    Scripted = &InstallScriptedUi();
}

}  // namespace
