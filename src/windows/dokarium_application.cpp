#include "windows/dokarium_application.h"

#include "platform/ui.h"
#include "windows/memo_tab_keys.h"

#include <exception>

DokariumApplication::DokariumApplication(int& argc, char** argv) : QApplication(argc, argv) {
    installEventFilter(new MemoTabKeys(this));
}

bool DokariumApplication::notify(QObject* receiver, QEvent* event) {
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception& error) {
        ShowUncaughtException(QString::fromUtf8(error.what()));
    } catch (...) {
        ShowUncaughtException(QString());
    }
    return false;
}

void ShowUncaughtException(const QString& message) {
    try {
        ui().ShowMessage(message);
    } catch (...) {
        // Nothing can be shown (no Ui service, or the box itself failed);
        // the program still goes on.
    }
}
