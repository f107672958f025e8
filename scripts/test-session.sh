#!/usr/bin/env bash
# Runs a command inside the private session the tests need, so that no test
# touches the user's own desktop services:
# - a private D-Bus session bus (dbus-run-session);
# - on it, a private gnome-keyring (secrets only), whose keyring files live in
#   a temporary folder and whose login keyring is created and unlocked with a
#   throw-away password.
set -euo pipefail
if [[ "${DOKARIUM_TEST_SESSION:-}" != 1 ]]; then
  export DOKARIUM_TEST_SESSION=1
  exec dbus-run-session -- "$0" "$@"
fi

keyring_home="$(mktemp -d "${TMPDIR:-/tmp}/dokarium-keyring-XXXXXX")"
mkdir -m 700 "$keyring_home/run"
keyring_pid=
cleanup() {
  if [[ -n "$keyring_pid" ]]; then
    kill "$keyring_pid" 2>/dev/null || true
    wait "$keyring_pid" 2>/dev/null || true
  fi
  rm -rf "$keyring_home"
}
trap cleanup EXIT

printf '%s' "dokarium-test" |
  env HOME="$keyring_home" XDG_DATA_HOME="$keyring_home/data" XDG_RUNTIME_DIR="$keyring_home/run" \
    gnome-keyring-daemon --foreground --unlock --components=secrets >"$keyring_home/daemon.log" 2>&1 &
keyring_pid=$!

# Wait until the keyring has taken its name on the bus.
keyring_up=0
for _ in $(seq 100); do
  if dbus-send --session --print-reply --dest=org.freedesktop.DBus /org/freedesktop/DBus \
       org.freedesktop.DBus.NameHasOwner string:org.freedesktop.secrets 2>/dev/null | grep -q 'boolean true'; then
    keyring_up=1
    break
  fi
  sleep 0.1
done
if [[ "$keyring_up" != 1 ]]; then
  echo "test-session: the private keyring did not start; keyring tests will fail" >&2
  cat "$keyring_home/daemon.log" >&2 || true
fi

status=0
"$@" || status=$?
exit "$status"
