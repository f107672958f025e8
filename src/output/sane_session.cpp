/*
 * Reference-counts the SANE library: a program flag and a hold count, changed only under one
 * mutex, keep it started, and sane_exit runs once the flag is clear and no hold remains.
 */
#include "output/sane_session.h"

#include "lang/lang_admin.h"
#include "output/sane_status_text.h"

#include <sane/sane.h>

#include <mutex>

namespace SaneSession {
namespace {

// Every start and end of the library happens under this lock.
std::mutex& StateMutex() {
    static std::mutex mutex;
    return mutex;
}

bool gRunning = false;
bool gHeldByProgram = false;
int gHolds = 0;

void ExitWhenUnused() {
    // Both owners must be gone; a Hold still alive after ReleaseProgramSession closes the library
    // from its destructor.
    if (gRunning && !gHeldByProgram && gHolds == 0) {
        sane_exit();
        gRunning = false;
    }
}

// Call with the lock held.
bool StartLocked(QString& error) {
    if (!gRunning) {
        SANE_Int version = 0;
        // No authorisation callback: backends that want a password refuse.
        const SANE_Status status = sane_init(&version, nullptr);
        if (status != SANE_STATUS_GOOD) {
            error = gLangAdmin.Text(QStringLiteral("KOM"),
                                    QStringLiteral("Nie udało się uruchomić obsługi skanerów (SANE).")) +
                    QLatin1Char(' ') + SaneStatusText(status);
            return false;
        }
        gRunning = true;
    }
    // This is set even when the library was already up, so starting a Hold also marks the library
    // as the program's again until the next release.
    gHeldByProgram = true;
    return true;
}

}  // namespace

bool Start(QString& error) {
    const std::lock_guard<std::mutex> lock(StateMutex());
    return StartLocked(error);
}

void ReleaseProgramSession() {
    const std::lock_guard<std::mutex> lock(StateMutex());
    gHeldByProgram = false;
    ExitWhenUnused();
}

bool IsRunning() {
    const std::lock_guard<std::mutex> lock(StateMutex());
    return gRunning;
}

Hold::Hold(QString& error) {
    const std::lock_guard<std::mutex> lock(StateMutex());
    // Only a successful start is counted, so the destructor neither decrements the count nor exits
    // the library after a failed one.
    Counted = StartLocked(error);
    if (Counted) ++gHolds;
}

Hold::~Hold() {
    if (!Counted) return;
    const std::lock_guard<std::mutex> lock(StateMutex());
    --gHolds;
    ExitWhenUnused();
}

}  // namespace SaneSession
