#pragma once

#include "lang/failure_reason.h"

#include <QString>

// The check for a newer version of the program on the maker's web host.
// Widget-free: its one question goes through ui(), the update page opens in
// the desktop's browser. The main window owns one and calls Run() from its
// menu item "Sprawdź czy jest nowa wersja" and for the automatic check.
//
// The host comes from the build (CMake's DOKARIUM_UPDATE_HOST); tests point
// it at a local server with SetHost().
class UpdateCheck {
public:
    UpdateCheck();

    // "http://host/" (ending in "/"); the query and the page lie below it.
    void SetHost(const QString& host) { Host = host; }
    const QString& GetHost() const { return Host; }

    // How long one query may take before it counts as no answer.
    void SetTimeoutMs(int timeoutMs) { TimeoutMs = timeoutMs; }

    // Host + "akt.php?akc=check&id=DK&ver=" + gProgramVersion.
    QString QueryUrl() const;
    // Host + "update.php?id=DK&ver=" + gProgramVersion.
    QString UpdatePageUrl() const;

    // From the menu (fromMenu): opens the update page, asks nothing.
    // Automatic, on day `today` (a day number, platform/dates.h): reads
    // [Aktualizacja] Sprawdz (0 when missing); 0 stores today + 4 and asks
    // nothing; a day earlier than today asks the endpoint, and when it names
    // another version asks the user "Jest nowa wersja programu" (Yes opens
    // the update page). Every failure of the check is silent; an update
    // page no browser can open is told (OpenUpdatePage).
    void Run(bool fromMenu, int today);

    // Asks the endpoint. True when the reply is longer than "OK:", starts with
    // exactly "OK:", and the text after it (at most 100 characters, not
    // trimmed) differs byte for byte from gProgramVersion; then Sprawdz
    // becomes today + 7. No reply, an HTTP error or any other reply: false,
    // Sprawdz unchanged.
    bool QueryNewVersion(int today);

    // Hands the update page to the desktop's browser; with no browser the
    // user is told so at once (OpenWebPageForUser).
    void OpenUpdatePage() const;

    // Why the last query got no reply (None when one came): for a look in a
    // debugger or a test, since the check itself never shows it.
    const FailureCause& LastFailure() const { return Failure; }

private:
    QString Host;
    int TimeoutMs = 5000;
    FailureCause Failure;
};
