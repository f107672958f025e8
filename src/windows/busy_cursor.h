#pragma once

#include <utility>

// The wait cursor over the whole program while it lives: made around work
// that keeps the window from answering (opening and reloading an archive,
// decoding photos for the strip, the thumbnails and a preview, exporting to
// PDF, turning a scan). Nesting is fine; the cursor before comes back when
// the last one goes. Never kept over a message to the user: the work's
// outcome is told after it.
class BusyCursor {
public:
    BusyCursor();
    ~BusyCursor();
    BusyCursor(const BusyCursor&) = delete;
    BusyCursor& operator=(const BusyCursor&) = delete;
};

// Runs `work` under the wait cursor and gives back what it returns.
template <class Work>
decltype(auto) WhileBusy(Work&& work) {
    const BusyCursor busy;
    return std::forward<Work>(work)();
}
