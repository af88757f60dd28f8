# Where Brevix goes on a user's desktop; sourced by install.sh and uninstall.sh.
# shellcheck shell=bash

brevix_source=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
data_home=${XDG_DATA_HOME:-$HOME/.local/share}
config_home=${XDG_CONFIG_HOME:-$HOME/.config}
default_folder=$data_home/Brevix

# The programs and the files they check at start; nothing else of the build.
program_files=(Brevix convert)
shipped_files=(ReadMe.txt Brevix.hlp FILE_ID.DIZ)
icon_sizes=(16 24 32 48)
menu_entry=$data_home/applications/brevix.desktop
metainfo=$data_home/metainfo/example.quenbry.brevix.metainfo.xml
autostart_entry=$config_home/autostart/brevix.desktop

say() { printf '%s\n' "$*"; }
fail() {
  printf 'Brevix: %s\n' "$*" >&2
  exit 1
}

icon_path() { printf '%s' "$data_home/icons/hicolor/$1x$1/apps/brevix.png"; }

# The escapes of a desktop entry's string values.
desktop_string() {
  local s=$1
  s=${s//\\/\\\\}
  s=${s//$'\n'/\\n}
  s=${s//$'\t'/\\t}
  s=${s//$'\r'/\\r}
  printf '%s' "$s"
}

# A program path as the first word of an Exec value: quoted, with what the
# launcher would expand escaped, then as a string value.
desktop_exec_program() {
  local s=$1
  s=${s//\\/\\\\}
  s=${s//\"/\\\"}
  s=${s//\`/\\\`}
  s=${s//\$/\\\$}
  s=${s//%/%%}
  s="\"$s\""
  # The launcher looks for the first word before it turns %% back into %:
  # a path with % is handed to env, which it finds.
  [[ $1 == *%* ]] && s="/usr/bin/env $s"
  desktop_string "$s"
}

# True when the desktop entry $1 starts the Brevix of folder $2.
entry_starts() {
  local entry=$1 try exec line
  [ -f "$entry" ] || return 1
  try=TryExec=$(desktop_string "$2/Brevix")
  exec=Exec=$(desktop_exec_program "$2/Brevix")
  while IFS= read -r line || [ -n "$line" ]; do
    [[ $line == "$try" || $line == "$exec" || $line == "$exec "* ]] && return 0
  done <"$entry"
  return 1
}

# The process id of a Brevix running from folder $1, if any: a lock file
# there names it (each computer's own, Brevix.<host>-<machine>.lock, or the
# Brevix.lock of the version before), and the process must be this
# computer's program of that folder.
running_brevix() {
  local lock pid exe
  for lock in "$1"/Brevix.*.lock "$1/Brevix.lock"; do
    [ -f "$lock" ] || continue
    pid=$(head -n 1 "$lock" 2>/dev/null) || continue
    [[ $pid =~ ^[0-9]+$ ]] || continue
    exe=$(readlink "/proc/$pid/exe" 2>/dev/null) || continue
    exe=${exe% (deleted)}
    [ "$exe" = "$1/Brevix" ] || continue
    printf '%s' "$pid"
    return 0
  done
  return 1
}

# The folder as an absolute path without links.
absolute_folder() {
  realpath -m -- "$1"
}
