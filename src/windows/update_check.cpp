/*
 * Asks a web page for a newer version only once a scheduled day has passed, keeps the next check
 * day in the settings file, and opens the update page on request.
 */
#include "windows/update_check.h"

#include "data/program_settings.h"
#include "lang/lang_admin.h"
#include "output/curl_failure.h"
#include "platform/http_client.h"
#include "platform/ini_file.h"
#include "platform/ui.h"
#include "windows/file_opening.h"

#ifndef DOKARIUM_UPDATE_HOST
#define DOKARIUM_UPDATE_HOST "http://dokarium.example/"
#endif

namespace {

const QString kSection = QStringLiteral("Aktualizacja");
const QString kDayKey = QStringLiteral("Sprawdz");
const QString kReplyPrefix = QStringLiteral("OK:");
constexpr int kMaxVersionLength = 100;

}  // namespace

UpdateCheck::UpdateCheck() : Host(QStringLiteral(DOKARIUM_UPDATE_HOST)) {}

QString UpdateCheck::QueryUrl() const {
    return Host + QStringLiteral("akt.php?akc=check&id=DK&ver=") + gProgramVersion;
}

QString UpdateCheck::UpdatePageUrl() const {
    return Host + QStringLiteral("update.php?id=DK&ver=") + gProgramVersion;
}

void UpdateCheck::Run(bool fromMenu, int today) {
    if (fromMenu) {
        OpenUpdatePage();
        return;
    }
    try {
        IniFile ini(gSettingsFile);
        int day = ini.ReadInteger(kSection, kDayKey, 0);
        // A missing day, read as 0, postpones the first check: with today 100, day 104 is written,
        // and a query happens only once today passes 104.
        if (day == 0) {
            day = today + 4;
            ini.WriteInteger(kSection, kDayKey, day);
        }
        // A day not yet passed returns without a request; a query that finds nothing new writes no
        // day, so the next call queries again.
        if (day >= today || !QueryNewVersion(today)) return;
        const int answer =
            ui().AskYesNoCancel(gLangAdmin.Text(QStringLiteral("KOM"), QStringLiteral("Jest nowa wersja programu")),
                                gLangAdmin.Text(QStringLiteral("KOM"), QStringLiteral("Pytanie")));
        if (answer == 1) OpenUpdatePage();
    } catch (...) {
        // The automatic check never bothers the user with its failures.
    }
}

bool UpdateCheck::QueryNewVersion(int today) {
    HttpGetOptions options;
    options.timeoutMs = TimeoutMs;
    options.accept = QStringLiteral("text/html, */*");
    const HttpReply reply = HttpGet(QueryUrl(), options);
    // Failure keeps the cause: the curl error when the transfer failed, the HTTP status when the
    // reply was not ok, and empty otherwise.
    Failure = reply.curlCode != 0 ? CauseOfCurlError(reply.curlCode)
              : reply.ok          ? FailureCause{}
                                  : FailureCause{FailureReason::Other, QStringLiteral("HTTP %1").arg(reply.status)};
    if (!reply.ok) return false;

    const QString text = QString::fromUtf8(reply.body);
    // The reply must be "OK:" followed by at least one character; at most 100 characters after it
    // count as the version.
    if (text.size() <= kReplyPrefix.size() || !text.startsWith(kReplyPrefix, Qt::CaseSensitive)) return false;
    const QString latest = text.mid(kReplyPrefix.size(), kMaxVersionLength);
    if (latest.toUtf8() == gProgramVersion.toUtf8()) return false;

    // Only a newer version found pushes the next check seven days ahead.
    IniFile(gSettingsFile).WriteInteger(kSection, kDayKey, today + 7);
    return true;
}

void UpdateCheck::OpenUpdatePage() const {
    OpenWebPageForUser(UpdatePageUrl());
}
