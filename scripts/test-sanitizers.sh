#!/usr/bin/env bash
# Builds the program and its tests with AddressSanitizer, LeakSanitizer and
# UndefinedBehaviorSanitizer into build-sanitize/ and runs every test there,
# headless, in the same private session as the normal suite. Any sanitizer
# finding fails the test that caused it.
set -euo pipefail
top="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
"$top/scripts/install-deps.sh"
# -O1 with line tables only: quicker to build than the everyday -O2 -g, and
# reports still name file and line.
cmake -S "$top" -B "$top/build-sanitize" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -g1" -DDOKARIUM_SANITIZE=ON -DDOKARIUM_BUILD_BENCH=OFF >/dev/null
cmake --build "$top/build-sanitize" --parallel "$(nproc)"
export QT_QPA_PLATFORM=offscreen
# intercept_tls_get_addr=0: LeakSanitizer otherwise reports memory reached only
# through dynamic thread-local storage as leaked.
export ASAN_OPTIONS="intercept_tls_get_addr=0:detect_leaks=1"
export LSAN_OPTIONS="suppressions=$top/scripts/lsan-suppressions.txt"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
exec "$top/scripts/test-session.sh" ctest --test-dir "$top/build-sanitize" --output-on-failure --parallel "$(nproc)"
