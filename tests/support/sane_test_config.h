#pragma once

#include <QByteArray>

#include <map>

// Every test process talks to SANE through a private configuration
// (PrepareTestEnvironment calls this before anything else): a folder whose
// dll.conf lists only the `test` backend, SANE's virtual scanner, so no test
// ever reaches a real device, beside a copy of the system's test.conf. SANE
// takes the folder from SANE_CONFIG_DIR once per process, when it first
// starts; the test backend reads its test.conf at every start.
void UsePrivateSaneConfig();

// The test scanner's test.conf with the given settings replaced or added
// (values as they stand in that file, e.g. {"test-picture", "\"Grid\""}) for
// the object's lifetime, or, without `scannerPresent`, a dll.conf that lists
// no backend at all, so that SANE finds no device; the process's own files
// come back afterwards.
// The backend reads the file when the library starts: make the object while
// it is not running, and let it go (SaneSession::ReleaseProgramSession)
// before the object ends.
class SaneTestConfig {
public:
    explicit SaneTestConfig(const std::map<QByteArray, QByteArray>& settings = {}, bool scannerPresent = true);
    ~SaneTestConfig();
    SaneTestConfig(const SaneTestConfig&) = delete;
    SaneTestConfig& operator=(const SaneTestConfig&) = delete;
};
