#include "windows/handler_guard.h"

#include "platform/ui.h"

void ShowUncaughtException(const QString& message) {
    try {
        ui().ShowMessage(message);
    } catch (...) {
        // Nothing can be shown (no Ui service, or the box itself failed);
        // the program still goes on.
    }
}
