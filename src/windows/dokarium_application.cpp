#include "windows/dokarium_application.h"

#include "windows/handler_guard.h"
#include "windows/memo_tab_keys.h"

#include <QLibraryInfo>
#include <QLocale>
#include <QPalette>
#include <QTranslator>

#include <exception>

namespace {
int escapedExceptions = 0;
}  // namespace

DokariumApplication::DokariumApplication(int& argc, char** argv) : QApplication(argc, argv) {
    // Qt's own texts (the question boxes' buttons, the file and folder
    // dialogs) in Polish, as the program's own.
    auto* translator = new QTranslator(this);
    if (translator->load(QLocale(QLocale::Polish, QLocale::Poland), QStringLiteral("qtbase"), QStringLiteral("_"),
                         QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        installTranslator(translator);

    // A selected row keeps its colours when its window is not the active
    // one, in every list of the program.
    QPalette colours = palette();
    for (const QPalette::ColorRole role : {QPalette::Highlight, QPalette::HighlightedText})
        colours.setColor(QPalette::Inactive, role, colours.color(QPalette::Active, role));
    setPalette(colours);

    // No application display name: Qt would append it to every window's
    // title, which is the window's caption alone.
    installEventFilter(new MemoTabKeys(this));
}

bool DokariumApplication::notify(QObject* receiver, QEvent* event) {
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception& error) {
        ++escapedExceptions;
        ShowUncaughtException(ExceptionText(&error));
    } catch (...) {
        ++escapedExceptions;
        ShowUncaughtException(ExceptionText(nullptr));
    }
    return false;
}

int DokariumApplication::EscapedExceptions() {
    return escapedExceptions;
}

void DokariumApplication::ForgetEscapedExceptions() {
    escapedExceptions = 0;
}
