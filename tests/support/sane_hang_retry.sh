#!/usr/bin/env bash
# Runs a test executable that drives SANE's virtual test scanner.
#
# That backend ends its reader thread with an asynchronous pthread_cancel.
# When the cancel lands while the thread is inside malloc, the thread
# deadlocks on its own allocator lock as it exits, and sane_cancel waits for
# it forever. Such a hang is the backend's, not the program's: after a time
# no test of ours comes near, the test is stopped and run once more, saying
# so. Any other outcome is the test's own result.
set -u
limit=60
timeout --kill-after=5 "$limit" "$@"
status=$?
if [[ $status -eq 124 || $status -eq 137 ]]; then
  echo "sane_hang_retry: the test hung (SANE's test backend deadlocks in sane_cancel now and then); running it again" >&2
  timeout --kill-after=5 "$limit" "$@"
  status=$?
fi
exit "$status"
