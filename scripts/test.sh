#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test headless. Ends with
# CTest's summary line.
set -euo pipefail
top="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
"$top/scripts/install-deps.sh"
"$top/scripts/build.sh"
export QT_QPA_PLATFORM=offscreen
exec "$top/scripts/test-session.sh" ctest --test-dir "$top/build" --output-on-failure --parallel "$(nproc)"
