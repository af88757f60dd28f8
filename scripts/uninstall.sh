#!/usr/bin/env bash
# Removes what install.sh added for the current user, and the folders it made
# once they are empty. The NotePad (Brevix.ini) and its backups stay unless
# --purge is given, which asks first unless --yes is given too.
set -euo pipefail
source "$(dirname "$0")/desktopfiles.sh"

usage() {
  say "Usage: bash scripts/uninstall.sh [--purge [--yes]] [FOLDER]"
  say "  FOLDER   the program folder, by default $default_folder"
  say "  --purge  also delete the NotePad Brevix.ini and its backups (asks first)"
  say "  --yes    delete them without asking"
}

purge=false
yes=false
folder=""
while [ $# -gt 0 ]; do
  case $1 in
    --purge) purge=true ;;
    --yes) yes=true ;;
    -h | --help)
      usage
      exit 0
      ;;
    -*) usage >&2; fail "unknown option $1" ;;
    *)
      [ -z "$folder" ] || fail "only one program folder, please."
      folder=$1
      ;;
  esac
  shift
done
folder=$(absolute_folder "${folder:-$default_folder}")

# A running Brevix would write its NotePad again when it ends.
if running=$(running_brevix "$folder"); then
  fail "Brevix is running from $folder (process $running): exit it first."
fi

data=()
for f in "$folder/Brevix.ini" "$folder"/Brevix.ini.Backup-[0-9][0-9].log "$folder"/Brevix.*.lock "$folder/Brevix.lock"; do
  [ -e "$f" ] && data+=("$f")
done
# The notes cannot be had back: the user says so before anything goes.
if $purge && ! $yes && [ ${#data[@]} -gt 0 ]; then
  [ -t 0 ] || fail "--purge deletes your NotePad and its backups in $folder: add --yes to do so without a terminal to ask on."
  printf 'Delete your NotePad and its backups in %s (%d files)? [y/N] ' "$folder" "${#data[@]}"
  read -r answer || answer=""
  case $answer in
    y | Y | yes | Yes | YES) ;;
    *)
      say "Nothing was removed."
      exit 1
      ;;
  esac
fi

removed=()
remove() {
  if [ -e "$1" ] || [ -L "$1" ]; then
    rm -f -- "$1"
    removed+=("$1")
  fi
}

for f in "${program_files[@]}" "${shipped_files[@]}"; do
  remove "$folder/$f"
done

# The menu entry, the icon and the description serve whichever folder the menu
# entry starts: another install keeps them.
if [ -e "$menu_entry" ] && ! entry_starts "$menu_entry" "$folder"; then
  say "Kept the menu entry $menu_entry: it starts another Brevix."
else
  remove "$menu_entry"
  for size in "${icon_sizes[@]}"; do
    remove "$(icon_path "$size")"
  done
  remove "$metainfo"
fi
# Starting at log-in is set from Brevix's options; without the program the
# entry would be left pointing at nothing.
entry_starts "$autostart_entry" "$folder" && remove "$autostart_entry"

if $purge; then
  for f in "${data[@]}"; do
    remove "$f"
  done
fi

# The folders install.sh made for these files go too, once nothing else is in
# them; the data and configuration homes themselves stay.
for f in "${removed[@]}"; do
  dir=$(dirname -- "$f")
  while [ "$dir" != "$data_home" ] && [ "$dir" != "$config_home" ] && [ "$dir" != "$folder" ] \
    && [ "$dir" != / ] && [[ $dir == "$data_home"/* || $dir == "$config_home"/* ]]; do
    rmdir -- "$dir" 2>/dev/null || break
    dir=$(dirname -- "$dir")
  done
done

if [ ${#removed[@]} -eq 0 ]; then
  say "Nothing of Brevix was found for $folder."
else
  say "Removed:"
  printf '  %s\n' "${removed[@]}"
fi
if ! $purge && [ ${#data[@]} -gt 0 ]; then
  say "Kept your NotePad and its backups in $folder (uninstalling with --purge deletes them)."
fi
if [ -d "$folder" ]; then
  if rmdir -- "$folder" 2>/dev/null; then
    say "Removed the empty folder $folder."
  elif $purge; then
    say "Kept $folder: it holds files that are not Brevix's."
  fi
fi
