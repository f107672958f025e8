#pragma once

#include <QStringList>

class QWidget;

// A drag of the files over the widget, then the drop, as the desktop
// delivers them; each event is expected to be accepted.
void DropFilesOn(QWidget* target, const QStringList& paths);
