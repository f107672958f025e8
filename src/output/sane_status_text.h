#pragma once

#include <QString>

#include <sane/sane.h>

// What a SANE status means, as a sentence shown to the user (from the
// catalogue, section "KOM").
QString SaneStatusText(SANE_Status status);
