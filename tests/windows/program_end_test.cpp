// The program ends in order when the session ends it (SIGTERM at a logout or
// shutdown, SIGINT, SIGHUP): the main window closes as through "Zakończ" and
// the settings file is written — checked on the real program in a process of
// its own, and in this process with a modal window open through the
// production Ui service.

#include "main_form_fixture.h"
#include "platform/ini_file.h"
#include "platform/termination_signals.h"
#include "support/qt_printers.h"
#include "windows/controls/labelled_edit.h"
#include "windows/form_o_programie.h"
#include "windows/form_ustawienia_programu.h"
#include "windows/program_bootstrap.h"
#include "windows/qt_ui.h"

#include <QDeadlineTimer>
#include <QFileInfo>
#include <QProcess>
#include <QScopeGuard>
#include <QTimer>

#include <gtest/gtest.h>

#include <csignal>
#include <functional>

#include <signal.h>

namespace {

class ProgramEndTest : public MainFormFixture {
protected:
    QString Setting(const char* section, const char* key) const {
        return IniFile(SettingsFile()).ReadString(section, key, "<missing>");
    }

    // Starts the built program on the archive, in this test's private home,
    // on the offscreen platform and without a keyring.
    void Start(QProcess& program, const QString& archive) {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("QT_QPA_PLATFORM", "offscreen");
        environment.insert("DBUS_SESSION_BUS_ADDRESS", "unix:path=" + Home.Path() + "no-bus");
        environment.insert("XDG_RUNTIME_DIR", Home.Path());
        program.setProcessEnvironment(environment);
        program.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        program.start(QStringLiteral(DOKARIUM_BIN_DIR) + "dokarium", {archive});
        ASSERT_TRUE(program.waitForStarted(10000));
    }

    // Waits, while the program runs, until ready() holds; false when the
    // program ended first or the time ran out.
    static bool WaitUntil(QProcess& program, const std::function<bool()>& ready) {
        const QDeadlineTimer deadline(60000);
        while (!ready()) {
            if (program.state() == QProcess::NotRunning || deadline.hasExpired()) return false;
            program.waitForFinished(50);
        }
        return true;
    }

    static void EndsCleanly(QProcess& program) {
        ASSERT_TRUE(program.waitForFinished(30000)) << "the program did not end";
        EXPECT_EQ(program.exitStatus(), QProcess::NormalExit) << "ended by the signal itself";
        EXPECT_EQ(program.exitCode(), 0);
    }
};

struct SignalCase {
    int number;
    const char* name;
};

void PrintTo(const SignalCase& signal, std::ostream* out) {
    *out << signal.name;
}

class EndBySignalTest : public ProgramEndTest, public ::testing::WithParamInterface<SignalCase> {};

TEST_P(EndBySignalTest, ClosesTheMainWindowAndWritesTheSettings) {
    const QString archive = MakeArchive("archiwum.dkf");
    // The settings name the archive, so opening it writes nothing; the
    // automatic update check stores its first day at the end of the first
    // activation, which tells the test the program is up.
    WriteSettings(archive, false, true);
    QProcess program;
    Start(program, archive);
    ASSERT_TRUE(WaitUntil(program, [this] { return Setting("Aktualizacja", "Sprawdz") != "<missing>"; }))
        << "the program did not open the archive";
    EXPECT_EQ(Setting("Poczta", "SMTPPort"), "<missing>");

    ASSERT_EQ(::kill(static_cast<pid_t>(program.processId()), GetParam().number), 0);
    EndsCleanly(program);
    // The whole file was written at the close: every key, the archive too.
    EXPECT_EQ(Setting("Baza", "Plik"), archive);
    EXPECT_EQ(Setting("Poczta", "SMTPPort"), "587");
    EXPECT_EQ(Setting("Ogolne", "MaxStart"), "0");
}

INSTANTIATE_TEST_SUITE_P(Signals, EndBySignalTest,
                         ::testing::Values(SignalCase{SIGTERM, "SIGTERM"}, SignalCase{SIGINT, "SIGINT"},
                                           SignalCase{SIGHUP, "SIGHUP"}),
                         [](const ::testing::TestParamInfo<SignalCase>& info) { return std::string(info.param.name); });

// At the start no archive is open yet: the message that the named archive is
// missing (a modal box) is up, and the program still ends at once.
TEST_F(ProgramEndTest, AModalMessageAtTheStartDoesNotHoldTheEnd) {
    WriteSettings(QString());
    const QByteArray settings = ReadFileBytes(SettingsFile());
    QProcess program;
    Start(program, Home.Path() + "nie ma.dkf");
    // The folders are made just before the message comes up.
    ASSERT_TRUE(WaitUntil(program, [this] { return QFileInfo(Home.Documents() + "Dokarium/Eksport").isDir(); }));
    program.waitForFinished(500);
    ASSERT_EQ(program.state(), QProcess::Running);

    ASSERT_EQ(::kill(static_cast<pid_t>(program.processId()), SIGTERM), 0);
    EndsCleanly(program);
    // Nothing was opened, so nothing new is remembered.
    EXPECT_EQ(ReadFileBytes(SettingsFile()), settings);
}

// The settings window is open (a real modal run, its own message loop) with
// an edit not saved when the session ends the program.
TEST_F(ProgramEndTest, AModalWindowOpenAtTheEndIsLeftAsItsZamknijWouldLeaveIt) {
    const QString archive = MakeArchive("archiwum.dkf");
    StartWith(archive);
    Form->show();
    const QByteArray before = ReadFileBytes(SettingsFile());

    // The production Ui service: modal runs are real nested message loops.
    std::unique_ptr<Ui> scripted = TakeUi();
    SetUi(std::make_unique<QtUi>());
    const auto backToScripted = qScopeGuard([&scripted] { SetUi(std::move(scripted)); });
    const auto watch = EndInOrderOnTerminationSignals();

    // As the user types into the shown window, the session ends.
    struct TypeThenEnd : QObject {
        bool eventFilter(QObject* watched, QEvent* event) override {
            if (event->type() == QEvent::Show) {
                FormUstawieniaProgramu->AdvEditSMTPSerwer->setText("niezapisany.example.org");
                std::raise(SIGTERM);
            }
            return QObject::eventFilter(watched, event);
        }
    } typeThenEnd;
    FormUstawieniaProgramu->installEventFilter(&typeThenEnd);
    // Should the end not come, the window closes after a while, so that the
    // test fails rather than waits for ever.
    QTimer::singleShot(20000, FormUstawieniaProgramu, [] { FormUstawieniaProgramu->reject(); });

    const int result = ui().RunModal(FormUstawieniaProgramu);
    FormUstawieniaProgramu->removeEventFilter(&typeThenEnd);

    EXPECT_NE(result, kModalConfirm);
    EXPECT_NE(result, kModalClose) << "the window waited for its own close";
    EXPECT_FALSE(Form->isVisible());
    EXPECT_EQ(gSmtpServer, "");
    EXPECT_NE(ReadFileBytes(SettingsFile()), before);
    EXPECT_EQ(Setting("Baza", "Plik"), archive);
    EXPECT_EQ(Setting("Poczta", "SMTPSerwer"), "");
    EXPECT_EQ(Setting("Poczta", "SMTPPort"), "587");

    // Every later modal run returns at once, without a confirmation.
    EXPECT_NE(ui().RunModal(FormOProgramie), kModalConfirm);
    EXPECT_EQ(ui().AskYesNoCancel("Czy?", "Pytanie"), 0);

    // This process goes on to other tests: its message loops work again.
    QTimer::singleShot(0, QCoreApplication::instance(), &QCoreApplication::quit);
    QCoreApplication::exec();
}

}  // namespace
