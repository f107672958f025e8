#pragma once

#include <QObject>

// Ctrl+Tab and Ctrl+Shift+Tab leave any memo, also one that keeps Tab for
// typing tab characters, so that no key combination is needed that the
// keyboard cannot give. Installed on the application by DokariumApplication.
class MemoTabKeys : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};
