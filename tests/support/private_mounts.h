#pragma once

#include <QString>

// Tests that mount filesystems of their own (a tiny disk that fills, a disk
// that fails to read) run their body again in a child process of the test
// program placed in a private user and mount namespace (`unshare -rm`):
// what the child mounts nobody outside it sees, it is gone with the child,
// and a normal user may mount there as well as root. Where such namespaces
// are not allowed the test is skipped.
//
//   TEST(Suite, Name) {
//       if (!InPrivateMounts()) return RunThisTestInPrivateMounts();
//       const QString folder = PrivateMountFolder();  // mount here
//       ...
//   }

// True in the child.
bool InPrivateMounts();

// In the parent: runs the current test in the child and fails it when the
// child fails (its output is shown), or skips it when no namespace can be
// made or the child skipped it.
void RunThisTestInPrivateMounts();

// In the child: an empty folder made for its mounts, ending in "/".
QString PrivateMountFolder();
