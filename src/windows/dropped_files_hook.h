#pragma once

#include <QObject>

class QWidget;

// The application-wide hook for files dropped on the program: installed on
// the application, it takes drags of local files over the main window's
// document list and over the document editor (any of its controls), and
// hands a drop's paths, in drop order, to the main window
// (TFormMainForm::ApplicationEvents1Message) together with the window they
// were dropped on. Every other event passes untouched.
class DroppedFilesHook : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The window a drop on the widget is for: the editor or the main window;
    // null when the widget takes no files.
    static QWidget* DropTargetWindow(QObject* watched);
};
