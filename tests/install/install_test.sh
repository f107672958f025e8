#!/usr/bin/env bash
# Installs the built program into a temporary prefix and checks what a Linux
# desktop needs: the program with its files beside it, the command on PATH,
# a valid desktop entry, the icon and the MIME type of .dkf archives.
#   install_test.sh BUILD_DIR
set -euo pipefail
build=$1
prefix=$(mktemp -d "${TMPDIR:-/tmp}/dokarium-install-XXXXXX")
trap 'rm -rf "$prefix"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

cmake --install "$build" --prefix "$prefix" >/dev/null

command="$prefix/bin/dokarium"
[ -L "$command" ] || fail "no command link $command"
program=$(readlink -f "$command")
[ -x "$program" ] || fail "the link does not reach the program ($program)"
folder=$(dirname "$program")
[ "$folder" != "$prefix/bin" ] || fail "the program lies in bin/ itself"
[ -f "$folder/baza.temp" ] || fail "no template database beside the program"
sqlite3 "$folder/baza.temp" 'select count(*) from DOK_ITEMS' >/dev/null || fail "the template database does not open"
[ -d "$folder/LANG" ] || fail "no LANG folder beside the program"
[ -f "$folder/dk.pdf" ] || fail "no user guide beside the program"

entry="$prefix/share/applications/dokarium.desktop"
[ -f "$entry" ] || fail "no desktop entry"
desktop-file-validate "$entry" || fail "desktop-file-validate refuses the entry"
grep -q '^Exec=dokarium %f$' "$entry" || fail "the entry does not pass the opened file"
grep -q '^Categories=.*Office;' "$entry" || fail "the entry is not in Office"
grep -q '^GenericName\[pl\]=' "$entry" || fail "no Polish name"
grep -q 'application/x-dokarium-archive' "$entry" || fail "the entry does not open archives"

[ -f "$prefix/share/icons/hicolor/scalable/apps/dokarium.svg" ] || fail "no icon"
mime="$prefix/share/mime/packages/dokarium.xml"
[ -f "$mime" ] || fail "no MIME type"
grep -q 'type="application/x-dokarium-archive"' "$mime" || fail "the MIME type is not the entry's"
grep -q 'pattern="\*.dkf"' "$mime" || fail "the MIME type does not match .dkf"
echo "installed tree is complete"
