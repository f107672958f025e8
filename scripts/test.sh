#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test headless; then builds
# the program again with the address and undefined-behaviour sanitizers and
# runs every test under them (scripts/test-sanitizers.sh). Fails when either
# run fails.
set -euo pipefail
top="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
"$top/scripts/install-deps.sh"
"$top/scripts/build.sh"
export QT_QPA_PLATFORM=offscreen
"$top/scripts/test-session.sh" ctest --test-dir "$top/build" --output-on-failure --parallel "$(nproc)"
exec "$top/scripts/test-sanitizers.sh"
