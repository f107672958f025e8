#pragma once

#include "lang/failure_reason.h"

#include <QString>

// The reason for libcurl's result code (a CURLcode) of a transfer that
// failed: a name that does not resolve, a refused or broken connection, a
// time limit, a certificate or TLS failure, a refused login; a code no
// reason fits is Other with the code's name ("CURLE_SEND_FAIL_REWIND").
FailureCause CauseOfCurlError(int code);
