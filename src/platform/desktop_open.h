#pragma once

#include <QString>

// Hands a web address or a file to the desktop's opener (xdg-open), which
// starts the user's preferred program for it. The target is passed as one
// argument, never through a shell. Returns false when the opener could not
// be started; what the opened program does afterwards is not reported.
bool OpenWithDesktop(const QString& urlOrFile);
