#pragma once

#include <QApplication>

// The program's application object. An exception that escapes an event
// handler stops here: its message is shown through the Ui service and the
// program goes on with the next event. It also sets up what every window of
// the program shares (MemoTabKeys: Ctrl+Tab leaves any memo).
class DokariumApplication : public QApplication {
    Q_OBJECT
public:
    DokariumApplication(int& argc, char** argv);

    bool notify(QObject* receiver, QEvent* event) override;
};

// Shows the message of an exception that no handler caught (an empty text
// for a thrown object that is not a std::exception).
void ShowUncaughtException(const QString& message);
