#!/usr/bin/env bash
# Installs the built program into a temporary prefix and checks what a Linux
# desktop needs: the program with its files beside it, the command in bin/,
# a valid desktop entry that names the installed program by its full path,
# the icon and the MIME type of .dkf archives, known to the prefix's MIME
# database and offered to the program at once; that the desktop opens an
# archive with the program though the prefix's bin/ is not on PATH; and
# that a staged install (DESTDIR, as packaging does it) names the final
# prefix and leaves the databases alone.
#   install_test.sh BUILD_DIR
set -euo pipefail
build=$1
# A prefix a user might choose, with a blank, an apostrophe and a dollar
# sign, which the desktop entry must quote and escape.
prefix=$(mktemp -d "${TMPDIR:-/tmp}/dokarium install O'Brien \$1-XXXXXX")
stage=$(mktemp -d "${TMPDIR:-/tmp}/dokarium-stage-XXXXXX")
started=""  # the program the desktop started, ended at exit
end_started() {
  if [ -n "$started" ]; then kill -TERM "$started" 2>/dev/null || true; fi
  rm -rf "$prefix" "$stage"
}
trap end_started EXIT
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
# The program by its full path, quoted for the blank and the apostrophe,
# the dollar sign escaped inside the quotes (\$) and that backslash written
# as \\ in the entry; and the opened file passed to it.
quoted=${command//\$/\\\\\$}
grep -qxF "Exec=\"$quoted\" %f" "$entry" || fail "the entry does not run $command on the opened file: $(grep '^Exec=' "$entry")"
grep -qxF "TryExec=$command" "$entry" || fail "the entry's TryExec is not $command: $(grep '^TryExec=' "$entry" || true)"
grep -q '^Categories=.*Office;' "$entry" || fail "the entry is not in Office"
grep -q '^GenericName\[pl\]=' "$entry" || fail "no Polish name"
grep -q 'application/x-dokarium-archive' "$entry" || fail "the entry does not open archives"

[ -f "$prefix/share/icons/hicolor/scalable/apps/dokarium.svg" ] || fail "no icon"
mime="$prefix/share/mime/packages/dokarium.xml"
[ -f "$mime" ] || fail "no MIME type"
grep -q 'type="application/x-dokarium-archive"' "$mime" || fail "the MIME type is not the entry's"
grep -q 'pattern="\*.dkf"' "$mime" || fail "the MIME type does not match .dkf"

# A desktop that looks in the prefix (and nowhere in the user's own folders),
# with the prefix's bin/ not on PATH, as after an install into a folder of
# the user's choice: it takes a .dkf file for an archive, offers the
# installed program for it and opens it with the program.
home="$prefix/home"
mkdir -p "$home/data" "$home/config" "$home/cache" "$home/Documents"
path_without_prefix=/usr/local/bin:/usr/bin:/bin
! PATH=$path_without_prefix command -v dokarium >/dev/null || fail "another dokarium is on PATH: cannot test without one"
# The program runs offscreen, in this home, without the session's keyring.
desktop=(env PATH="$path_without_prefix" HOME="$home" XDG_DATA_DIRS="$prefix/share:/usr/share"
         XDG_DATA_HOME="$home/data" XDG_CONFIG_HOME="$home/config" XDG_CACHE_HOME="$home/cache"
         XDG_DOCUMENTS_DIR="$home/Documents" XDG_RUNTIME_DIR="$home" GIO_USE_VFS=local QT_QPA_PLATFORM=offscreen
         DBUS_SESSION_BUS_ADDRESS="unix:path=$home/no-bus")
archive="$home/Umowy.dkf"
cp "$folder/baza.temp" "$archive"  # an SQLite file, as every archive is
type=$("${desktop[@]}" gio info -a standard::content-type "$archive" | sed -n 's/^ *standard::content-type: //p')
[ "$type" = application/x-dokarium-archive ] || fail "a .dkf file is taken for '$type', not an archive"
applications=$("${desktop[@]}" gio mime application/x-dokarium-archive)
grep -q '^Registered applications:' <<<"$applications" || fail "no program is offered for archives: $applications"
grep -q 'dokarium.desktop' <<<"$applications" || fail "the installed entry is not offered for archives: $applications"

# Opening the archive starts the installed program on it ...
"${desktop[@]}" gio open "$archive" || fail "gio open does not open an archive"
started_on_archive() {  # its process id: the one whose arguments are "$command" "$archive"
  local process arguments
  for process in /proc/[0-9]*; do
    mapfile -d '' -t arguments 2>/dev/null <"$process/cmdline" || continue
    if [ ${#arguments[@]} -eq 2 ] && [ "${arguments[0]}" = "$command" ] && [ "${arguments[1]}" = "$archive" ]; then
      echo "${process#/proc/}"
      return
    fi
  done
}
for _ in $(seq 100); do
  started=$(started_on_archive)
  [ -z "$started" ] || break
  sleep 0.1
done
[ -n "$started" ] || fail "the desktop did not start $command on the archive"
# ... which opens it: the archive opened is remembered in the settings at once.
settings="$home/config/velmora/dokarium/dk.ini"
for _ in $(seq 300); do
  ! grep -qF "Plik=$archive" "$settings" 2>/dev/null || break
  kill -0 "$started" 2>/dev/null || fail "the program ended without opening the archive"
  sleep 0.1
done
grep -qF "Plik=$archive" "$settings" 2>/dev/null || fail "the program did not open the archive"
# The program ends in order on SIGTERM, as at a logout.
kill -TERM "$started"
for _ in $(seq 300); do
  kill -0 "$started" 2>/dev/null || break
  sleep 0.1
done
! kill -0 "$started" 2>/dev/null || fail "the program did not end"
started=""

# A staged install leaves the databases to the package's triggers.
DESTDIR="$stage" cmake --install "$build" --prefix /usr/local >/dev/null
[ -f "$stage/usr/local/share/mime/packages/dokarium.xml" ] || fail "the staged install lacks the MIME type"
# Its desktop entry names the program where the package puts it, not where
# it was staged.
staged_entry="$stage/usr/local/share/applications/dokarium.desktop"
grep -qx 'Exec=/usr/local/bin/dokarium %f' "$staged_entry" || fail "the staged entry runs $(grep '^Exec=' "$staged_entry")"
grep -qx 'TryExec=/usr/local/bin/dokarium' "$staged_entry" || fail "the staged entry tries $(grep '^TryExec=' "$staged_entry" || true)"
[ ! -e "$stage/usr/local/share/mime/mime.cache" ] || fail "a staged install made a MIME database"
[ ! -e "$stage/usr/local/share/applications/mimeinfo.cache" ] || fail "a staged install made a desktop database"
echo "installed tree is complete"
