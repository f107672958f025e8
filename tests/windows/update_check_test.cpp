/*
 * Tests UpdateCheck against a local HTTP server whose reply and status each test sets. Run decides
 * from the day stored under Aktualizacja/Sprawdz whether a check is due; only then does it call
 * the endpoint through QueryNewVersion, which compares the reply with gProgramVersion and, on a
 * new version, stores the day plus 7. A new version is offered as a question answered by the
 * scripted UI, and Yes opens the update page; Run with true, the menu's path, opens the page
 * without asking. StandInOpener records which pages were opened, and UnresolvableHost supplies a
 * host name that does not resolve.
 */
#include "windows/update_check.h"

#include "data/program_settings.h"
#include "platform/ini_file.h"
#include "support/local_http_server.h"
#include "support/private_home.h"
#include "support/scripted_ui.h"
#include "support/stand_in_opener.h"
#include "support/unresolvable_host.h"
#include "windows/program_paths.h"

#include <gtest/gtest.h>

namespace {

// A day number used as the current day; every expectation is relative to it.
constexpr int kToday = 45000;
// The version in ver is the gProgramVersion set in SetUp.
const QString kQueryPath = QStringLiteral("/akt.php?akc=check&id=DK&ver=1.1.2.0");

class UpdateCheckTest : public ::testing::Test {
protected:
    // Each test gets fresh settings in its own home; by default the server names this very
    // version, so there is no update.
    void SetUp() override {
        ResetProgramSettings();
        InitProgramPaths(Home.Path() + QStringLiteral("bin"));
        gProgramVersion = QStringLiteral("1.1.2.0");
        Scripted = &InstallScriptedUi();
        ASSERT_TRUE(Server.Started());
        Check.SetHost(Server.BaseUrl());
        Server.SetReply("OK:1.1.2.0");
    }
    // Removes the scripted UI and resets the settings so no global state reaches the next test.
    void TearDown() override {
        TakeUi();
        ResetProgramSettings();
    }

    // The day kept in the settings file; 0 when none is stored.
    int StoredDay() const { return IniFile(gSettingsFile).ReadInteger("Aktualizacja", "Sprawdz", 0); }
    void StoreDay(int day) const { IniFile(gSettingsFile).WriteInteger("Aktualizacja", "Sprawdz", day); }

    // Home comes first, so it is built before the others and destroyed after them.
    PrivateHome Home;
    LocalHttpServer Server;
    UpdateCheck Check;
    // Not owned: points at the UI that InstallScriptedUi installed, which TakeUi removes.
    ScriptedUi* Scripted = nullptr;
};

TEST_F(UpdateCheckTest, TheEndpointIsAskedOnlyOnDaysWhenTheCheckIsDue) {
    // With no day stored, nothing is asked; the day is set 4 days ahead, so the first check falls
    // on kToday + 5.
    Check.Run(false, kToday);  // no day stored yet
    EXPECT_EQ(StoredDay(), kToday + 4);
    // Each of these days is at or before the stored day, so none is due.
    for (int day = kToday; day <= kToday + 4; ++day) Check.Run(false, day);
    EXPECT_TRUE(Server.Requests().isEmpty());

    // Day d + 5: the endpoint names this very version, so the day stays and
    // the next check asks again.
    Check.Run(false, kToday + 5);
    EXPECT_EQ(Server.RequestPaths(), QStringList{kQueryPath});
    // The reply names this very version, so the stored day stays put and the check is still due
    // the next day.
    EXPECT_EQ(StoredDay(), kToday + 4);
    Check.Run(false, kToday + 6);
    EXPECT_EQ(Server.Requests().size(), 2);
    EXPECT_TRUE(Scripted->Questions().isEmpty());
    EXPECT_EQ(Scripted->unexpected, 0);
}

TEST_F(UpdateCheckTest, TheRequestAsksForTheOwnVersionAcceptingHtml) {
    Check.QueryNewVersion(kToday);
    // Each recorded request is its path, a tab and its Accept header.
    EXPECT_EQ(Server.Requests(), QStringList{kQueryPath + QStringLiteral("\ttext/html, */*")});
    // The host ends in a slash, so the paths are appended directly.
    EXPECT_EQ(Check.QueryUrl(), Server.BaseUrl() + "akt.php?akc=check&id=DK&ver=1.1.2.0");
    EXPECT_EQ(Check.UpdatePageUrl(), Server.BaseUrl() + "update.php?id=DK&ver=1.1.2.0");
}

TEST_F(UpdateCheckTest, OnlyAnOkReplyNamingAnotherVersionCounts) {
    const QByteArray hundred(100, 'v');
    struct Case {
        QByteArray reply;
        int status;
        bool newVersion;
    };
    // In each case only a reply that starts exactly with "OK:" and differs from gProgramVersion,
    // with status 200, is a new version.
    const Case cases[] = {
        {"OK:", 200, false},                     // nothing after the prefix
        {"ok:2.0.0.0", 200, false},              // the prefix is case-sensitive
        {"Ok:2.0.0.0", 200, false},              //
        {" OK:2.0.0.0", 200, false},             // nothing may come before it
        {"", 200, false},                        //
        {"OK:1.1.2.0", 200, false},              // this very version
        {"OK:1.0.0.0", 200, true},               // an older one counts too
        {"OK:1.1.2.0\n", 200, true},             // not trimmed
        {"OK:1.1.2.0 ", 200, true},              //
        {"OK:1.1.2.0.1", 200, true},             // a longer text
        {"OK:2.0.0.0", 500, false},              // an HTTP error
        {"OK:2.0.0.0", 404, false},              //
        {"OK:" + hundred + "tail", 200, false},  // compared on its 100 characters only
    };
    for (const Case& c : cases) {
        // For the last case the program version is the 100 v's, so reply and version differ only
        // after 100 characters, and the expected false shows that only the first 100 count.
        gProgramVersion = c.reply.endsWith("tail") ? QString::fromLatin1(hundred) : QStringLiteral("1.1.2.0");
        Server.SetReply(c.reply, c.status);
        // A day of 1 shows whether the query wrote it: after a new version it is kToday + 7,
        // otherwise it stays 1.
        StoreDay(1);
        EXPECT_EQ(Check.QueryNewVersion(kToday), c.newVersion) << c.reply.toStdString() << " " << c.status;
        EXPECT_EQ(StoredDay(), c.newVersion ? kToday + 7 : 1) << c.reply.toStdString();
    }
}

TEST_F(UpdateCheckTest, NoServerOrASilentOneCountsAsNoAnswer) {
    Server.SetHanging(true);
    // The hanging server never answers, so the 300 ms limit ends the query as TimedOut.
    Check.SetTimeoutMs(300);
    StoreDay(1);
    EXPECT_FALSE(Check.QueryNewVersion(kToday));
    EXPECT_EQ(Check.LastFailure().reason, FailureReason::TimedOut);
    Server.SetHanging(false);

    Server.SetReply("błąd", 500);
    EXPECT_FALSE(Check.QueryNewVersion(kToday));
    EXPECT_EQ(Check.LastFailure().code, QStringLiteral("HTTP 500"));

    Server.Stop();  // its port now refuses connections
    EXPECT_FALSE(Check.QueryNewVersion(kToday));
    EXPECT_EQ(Check.LastFailure().reason, FailureReason::ConnectionRefused);
    // The check is due (1 is before kToday), but with the query failing no day is stored and no
    // question is asked.
    Check.Run(false, kToday);
    EXPECT_EQ(StoredDay(), 1);
    EXPECT_TRUE(Scripted->Questions().isEmpty());

    // A host name that does not resolve is reported as ServerNotFound, with its Polish cause text.
    Check.SetHost(QStringLiteral("http://%1/").arg(UnresolvableHost()));
    EXPECT_FALSE(Check.QueryNewVersion(kToday));
    EXPECT_EQ(Check.LastFailure().reason, FailureReason::ServerNotFound);
    EXPECT_EQ(FailureCauseText(Check.LastFailure()), QStringLiteral("nie znaleziono serwera"));
}

TEST_F(UpdateCheckTest, ANewVersionIsOfferedAndYesOpensTheUpdatePage) {
    StandInOpener opener;
    Server.SetReply("OK:1.2.0.0");
    // The day before kToday, so the check is due.
    StoreDay(kToday - 1);
    // The scripted answer 1 is Yes.
    Scripted->answers.push_back(1);
    Check.Run(false, kToday);

    ASSERT_EQ(Scripted->shown.size(), 1u);
    EXPECT_EQ(Scripted->shown[0].kind, "question");
    EXPECT_EQ(Scripted->shown[0].text, "Jest nowa wersja programu");
    EXPECT_EQ(Scripted->shown[0].caption, "Pytanie");
    // Stored only because a new version was found.
    EXPECT_EQ(StoredDay(), kToday + 7);

    const auto calls = opener.WaitForCalls(1);
    ASSERT_TRUE(calls.has_value());
    ASSERT_EQ(calls->size(), 1u);
    EXPECT_EQ(calls->front(), QStringList{Server.BaseUrl() + "update.php?id=DK&ver=1.1.2.0"});
}

TEST_F(UpdateCheckTest, NoOrCancelOpensNothingAndTheMenuOpensThePageWithoutAsking) {
    StandInOpener opener;
    Server.SetReply("OK:1.2.0.0");
    // Answers 2 and 0, No and Cancel; the day is reset each time so both runs ask.
    for (const int answer : {2, 0}) {
        StoreDay(kToday - 1);
        Scripted->answers.push_back(answer);
        Check.Run(false, kToday);
    }
    EXPECT_EQ(Scripted->Questions().size(), 2);
    const int requests = Server.Requests().size();

    // From the menu (true) the page opens without a query or a question.
    Check.Run(true, kToday);
    EXPECT_EQ(Server.Requests().size(), requests);  // the menu asks nothing of the endpoint
    const auto calls = opener.WaitForCalls(1);
    ASSERT_TRUE(calls.has_value());
    // The two refusals opened nothing, so the one call is the menu's.
    EXPECT_EQ(calls->size(), 1u);  // only the menu's
    EXPECT_EQ(Scripted->unexpected, 0);
}

// With no browser on the desktop, the update page is not opened and the user
// is told so at once, from the menu and after Yes alike; no opener starts.
TEST_F(UpdateCheckTest, WithNoBrowserTheUserIsToldAtOnce) {
    // An opener with the desktop knowing no programs for the page.
    StandInOpener noBrowser(3);
    noBrowser.SetDesktopKnowsPrograms(false);
    const QString said = "Nie można otworzyć strony:\n\n" + Check.UpdatePageUrl() +
                         "\n\nNie znaleziono przeglądarki internetowej, która może ją otworzyć.";
    Check.Run(true, kToday);
    // Checked straight after Run, with no event handled, so the message is shown at once.
    EXPECT_EQ(Scripted->Messages(), QStringList{said});  // before any event is handled

    Scripted->shown.clear();
    Server.SetReply("OK:1.2.0.0");
    StoreDay(kToday - 1);
    Scripted->answers.push_back(1);
    Check.Run(false, kToday);
    EXPECT_EQ(Scripted->Messages(), QStringList{said});
    // With 300 ms to wait, no opener call comes: nothing was started.
    EXPECT_EQ(noBrowser.WaitForCalls(1, 300), std::nullopt);
}

TEST_F(UpdateCheckTest, TheBuiltInHostIsAPlainHttpHost) {
    const UpdateCheck builtIn;
    EXPECT_TRUE(builtIn.GetHost().startsWith("http://"));
    EXPECT_TRUE(builtIn.GetHost().endsWith("/"));
}

}  // namespace
