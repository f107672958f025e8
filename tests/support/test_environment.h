#pragma once

// Prepares the process for a test run before any Qt application exists:
// offscreen platform, Polish locale, and a private HOME with its own XDG
// folders so that no test reads or writes the user's real files, a
// private SANE configuration that knows only SANE's virtual scanner, and
// private desktop associations (UsePrivateDesktopAssociations).
void PrepareTestEnvironment();
