#pragma once

#include <QString>

// Opens a file for the user to see: with `viewer` (a program's path) when
// one is given, else with the desktop's opener (xdg-open), the path as the
// one argument, never through a shell. When no program can be started for
// it — the viewer or the opener cannot be started, or the opener ends in
// failure (no program for the file, or the one it started failed) — the user
// is told so, with the file's full path; the opener's end is learnt later,
// from the event loop. Nothing waits for the programs, and they outlive the
// program.
void OpenFileForUser(const QString& path, const QString& viewer = {});

// Opens a PDF the program wrote (or keeps): with the viewer program of the
// settings (gPdfViewerPath) when one is set, else with the desktop's opener,
// as OpenFileForUser.
void OpenPdfForUser(const QString& path);
