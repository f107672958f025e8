#include "windows/qt_ui.h"

#include <QApplication>
#include <QMainWindow>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationDisplayName(QStringLiteral("Dokarium"));
    SetUi(std::make_unique<QtUi>());

    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Dokarium"));
    window.resize(1008, 613);
    window.show();
    return app.exec();
}
