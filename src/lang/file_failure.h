#pragma once

#include "lang/failure_reason.h"

class QFileDevice;

// The cause of a failed operation on a Qt file (QFile, QSaveFile, ...): the
// system's error behind it when the file's error text is the system's, or
// else `systemError` (errno taken right after the failing call, 0 when not
// known); for an error of Qt's own, Other with the name of Qt's error
// ("CopyError"), but nothing for Qt's "Unknown error". None when the file
// records no error and no system error is given.
FailureCause CauseOfFileError(const QFileDevice& file, int systemError = 0);
