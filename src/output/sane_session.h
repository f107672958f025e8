#pragma once

#include <QString>

// The program's use of the SANE library. sane_init runs the first time a
// scanner is needed, not once per scan, and the library then stays up for
// the program; sane_exit runs once the program lets go of it
// (ReleaseProgramSession, at the end of the run) and no device opened
// through it is still open, so a read still running on another thread never
// loses its library.
namespace SaneSession {

// Starts the library for the program unless it runs already. False when it
// cannot start; `error` then says so, with SANE's reason ("Nie udało się
// uruchomić obsługi skanerów (SANE). Brak pamięci.").
bool Start(QString& error);

// The program lets go of the library: it closes now, or when the last open
// device closes. The next Start() starts it anew, reading its configuration
// again (sane_init reads SANE_CONFIG_DIR).
void ReleaseProgramSession();

// Whether the library is started now.
bool IsRunning();

// Held by each open device and by each call into the library in progress:
// the library stays up while one exists. Taking one starts the library for
// the program as Start() does; Ok() is false (and `error` says why) when it
// cannot start.
class Hold {
public:
    explicit Hold(QString& error);
    ~Hold();
    Hold(const Hold&) = delete;
    Hold& operator=(const Hold&) = delete;

    bool Ok() const { return Counted; }

private:
    bool Counted = false;
};

}  // namespace SaneSession
