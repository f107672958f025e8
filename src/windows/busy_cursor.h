#pragma once

// The wait cursor over the whole program while it lives: made around work
// that keeps the window from answering (opening and reloading an archive).
// Nesting is fine; the cursor before comes back when the last one goes.
class BusyCursor {
public:
    BusyCursor();
    ~BusyCursor();
    BusyCursor(const BusyCursor&) = delete;
    BusyCursor& operator=(const BusyCursor&) = delete;
};
