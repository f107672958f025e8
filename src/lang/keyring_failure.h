#pragma once

#include "lang/failure_reason.h"
#include "platform/keyring.h"

// The cause of a keyring call that did not do what was asked, as the user is
// told it; no cause for Found, NotFound and Done.
FailureCause CauseOfKeyringStatus(KeyringStatus status);
