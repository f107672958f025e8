#pragma once

#include "platform/dates.h"

// Fixes the day the program takes for today (Today()) while it lives, so that
// a test that dates its data from today and the code it checks agree on the
// day whenever the test runs, midnight included.
class FixedToday {
public:
    explicit FixedToday(const QDate& day) : Day(day) { FixToday(day); }
    ~FixedToday() { FixToday(QDate()); }
    FixedToday(const FixedToday&) = delete;
    FixedToday& operator=(const FixedToday&) = delete;

    const QDate Day;
};
