#include "windows/dokarium_application.h"

#include "windows/handler_guard.h"

#include <exception>

namespace {
int escapedExceptions = 0;
}  // namespace

DokariumApplication::DokariumApplication(int& argc, char** argv) : QApplication(argc, argv) {}

bool DokariumApplication::notify(QObject* receiver, QEvent* event) {
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception& error) {
        ++escapedExceptions;
        ShowUncaughtException(QString::fromUtf8(error.what()));
    } catch (...) {
        ++escapedExceptions;
        ShowUncaughtException(QString());
    }
    return false;
}

int DokariumApplication::EscapedExceptions() {
    return escapedExceptions;
}

void DokariumApplication::ForgetEscapedExceptions() {
    escapedExceptions = 0;
}
