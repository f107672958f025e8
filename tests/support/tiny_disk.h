#pragma once

#include <QString>

// A disk that fills up, for tests of what happens then. The test's body
// runs in a child process of the test program with mounts of its own
// (private_mounts.h), where a folder is a tmpfs of a few hundred KiB;
// nothing outside the child sees it. Where that cannot be the test is
// skipped.
//
//   TEST(Suite, Name) {
//       if (!OnTinyDisk()) return RunThisTestOnTinyDisk();
//       const QString disk = TinyDiskFolder();  // fills after kTinyDiskBytes
//       ...
//   }

inline constexpr int kTinyDiskBytes = 256 * 1024;

// True in the child, once its tmpfs is mounted.
bool OnTinyDisk();

// In the parent: runs the current test in the child and fails it when the
// child fails (its output is shown), or skips it when no namespace can be
// made.
void RunThisTestOnTinyDisk();

// In the child: the folder the tmpfs is mounted on, ending in "/".
QString TinyDiskFolder();
