#pragma once

#include <QString>

#include <sane/sane.h>

// What a SANE status means, in the words shown to the user.
QString SaneStatusText(SANE_Status status);
