#!/usr/bin/env bash
# Installs the built program into a temporary prefix and checks what a Linux
# desktop needs: the program with its files beside it, the command on PATH,
# a valid desktop entry, the icon and the MIME type of .dkf archives, known to
# the prefix's MIME database and offered to the program at once; and that a
# staged install (DESTDIR, as packaging does it) leaves the databases alone.
#   install_test.sh BUILD_DIR
set -euo pipefail
build=$1
prefix=$(mktemp -d "${TMPDIR:-/tmp}/dokarium-install-XXXXXX")
stage=$(mktemp -d "${TMPDIR:-/tmp}/dokarium-stage-XXXXXX")
trap 'rm -rf "$prefix" "$stage"' EXIT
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

# A desktop that looks in the prefix (and nowhere in the user's own folders)
# takes a .dkf file for an archive and offers the installed program for it.
home="$prefix/home"
mkdir -p "$home/data" "$home/config"
desktop=(env PATH="$prefix/bin:$PATH" XDG_DATA_DIRS="$prefix/share:/usr/share" XDG_DATA_HOME="$home/data"
         XDG_CONFIG_HOME="$home/config" GIO_USE_VFS=local)
archive="$home/Umowy.dkf"
cp "$folder/baza.temp" "$archive"  # an SQLite file, as every archive is
type=$("${desktop[@]}" gio info -a standard::content-type "$archive" | sed -n 's/^ *standard::content-type: //p')
[ "$type" = application/x-dokarium-archive ] || fail "a .dkf file is taken for '$type', not an archive"
applications=$("${desktop[@]}" gio mime application/x-dokarium-archive)
grep -q '^Registered applications:' <<<"$applications" || fail "no program is offered for archives: $applications"
grep -q 'dokarium.desktop' <<<"$applications" || fail "the installed entry is not offered for archives: $applications"

# A staged install leaves the databases to the package's triggers.
DESTDIR="$stage" cmake --install "$build" --prefix /usr/local >/dev/null
[ -f "$stage/usr/local/share/mime/packages/dokarium.xml" ] || fail "the staged install lacks the MIME type"
[ ! -e "$stage/usr/local/share/mime/mime.cache" ] || fail "a staged install made a MIME database"
[ ! -e "$stage/usr/local/share/applications/mimeinfo.cache" ] || fail "a staged install made a desktop database"
echo "installed tree is complete"
