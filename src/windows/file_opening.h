#pragma once

#include <QString>

// Opens a file for the user to see: with `viewer` (a program's path) when
// one is given, else with the desktop's opener (xdg-open), the path as the
// one argument, never through a shell. When no program can be started for
// it, the user is told so at once, with the file's full path: the viewer
// cannot be started, or the desktop knows no program for the file
// (DesktopHasProgramFor) or has no opener. The opener's end is learnt later,
// from the event loop, and an opener that ends in failure all the same (the
// program it found failed) is told then. Nothing waits for the programs,
// every one that ends is reaped, and they outlive the program (each runs in
// a session of its own).
void OpenFileForUser(const QString& path, const QString& viewer = {});

// Opens a PDF the program wrote (or keeps): with the viewer program of the
// settings (gPdfViewerPath) when one is set, else with the desktop's opener,
// as OpenFileForUser.
void OpenPdfForUser(const QString& path);

// Opens a web page in the user's browser through the desktop's opener; when
// the desktop knows no program for it, the user is told so at once, with the
// page's address; later as OpenFileForUser.
void OpenWebPageForUser(const QString& url);
