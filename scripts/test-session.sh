#!/usr/bin/env bash
# Runs a command inside the private session the tests need: a private D-Bus
# session bus, so that no test touches the user's own desktop services.
set -euo pipefail
if [[ "${DOKARIUM_TEST_SESSION:-}" != 1 ]]; then
  export DOKARIUM_TEST_SESSION=1
  exec dbus-run-session -- "$0" "$@"
fi
exec "$@"
