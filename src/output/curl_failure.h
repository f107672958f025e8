#pragma once

#include "lang/failure_reason.h"

#include <QString>

// The reason for libcurl's result code (a CURLcode) of a transfer that
// failed: a name that does not resolve, a refused or broken connection, a
// time limit, a certificate or TLS failure, a refused login. `libraryText`
// is libcurl's own words, kept for a code no reason fits (Other).
FailureCause CauseOfCurlError(int code, const QString& libraryText);
