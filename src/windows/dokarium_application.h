#pragma once

#include <QApplication>

// The program's application object. Handlers catch their own exceptions at
// their boundary (handler_guard.h), so none should reach Qt's event delivery.
// One that still escapes an event handler (program code that Qt calls without
// RunHandler) stops here as a last resort: its message is shown, it is
// counted, and the program goes on. The GUI tests fail on any such count.
// It also sets up what every window of the program shares: Qt's own texts in
// Polish, a selection that keeps its colours in an inactive window, window
// titles without the application's name appended, and MemoTabKeys (Ctrl+Tab
// leaves any memo).
class DokariumApplication : public QApplication {
    Q_OBJECT
public:
    DokariumApplication(int& argc, char** argv);

    bool notify(QObject* receiver, QEvent* event) override;

    // How many exceptions reached notify since the start or the last
    // ForgetEscapedExceptions (which only the test of this last resort uses).
    static int EscapedExceptions();
    static void ForgetEscapedExceptions();
};
