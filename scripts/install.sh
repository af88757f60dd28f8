#!/usr/bin/env bash
# Builds Brevix and installs it for the current user: the program folder, the
# menu entry, the icon and the description for software centres. Running it
# again updates the programs; the NotePad and its backups are never touched.
set -euo pipefail
source "$(dirname "$0")/desktopfiles.sh"

usage() {
  say "Usage: bash scripts/install.sh [--run-dir DIR] [FOLDER]"
  say "  FOLDER        the program folder, by default $default_folder"
  say "  --run-dir DIR install the programs already built in DIR instead of building"
}

run_dir=""
folder=""
while [ $# -gt 0 ]; do
  case $1 in
    --run-dir)
      [ $# -ge 2 ] || fail "--run-dir needs a folder."
      run_dir=$2
      shift 2
      ;;
    -h | --help)
      usage
      exit 0
      ;;
    -*) usage >&2; fail "unknown option $1" ;;
    *)
      [ -z "$folder" ] || fail "only one program folder, please."
      folder=$1
      shift
      ;;
  esac
done

if [ -z "$run_dir" ]; then
  bash "$brevix_source/scripts/build.sh"
  run_dir=$brevix_source/build/run
fi
for f in "${program_files[@]}" "${shipped_files[@]}"; do
  [ -f "$run_dir/$f" ] || fail "$run_dir/$f is missing: build Brevix first."
done

folder=$(absolute_folder "${folder:-$default_folder}")
[ -e "$folder" ] && [ ! -d "$folder" ] && fail "$folder is not a folder."
mkdir -p -- "$folder"
# Brevix writes Brevix.ini and its backups beside itself.
if [ ! -O "$folder" ] || [ ! -w "$folder" ]; then
  fail "$folder is not your own folder: Brevix keeps its NotePad next to itself there."
fi
[ "$folder" -ef "$run_dir" ] && fail "$folder is the build's own run folder."

updating=false
[ -e "$folder/Brevix" ] && updating=true
# Each file takes its place by a rename, so a running Brevix goes on undisturbed.
put() {
  local source=$1 target=$2 mode=$3
  mkdir -p -- "$(dirname -- "$target")"
  install -m "$mode" -- "$source" "$target.new-$$"
  mv -f -- "$target.new-$$" "$target"
}
for f in "${program_files[@]}"; do
  put "$run_dir/$f" "$folder/$f" 755
done
for f in "${shipped_files[@]}"; do
  put "$run_dir/$f" "$folder/$f" 644
done
if $updating; then
  say "Updated Brevix in $folder: ${program_files[*]} ${shipped_files[*]}"
else
  say "Installed Brevix in $folder: ${program_files[*]} ${shipped_files[*]}"
fi
[ -e "$folder/Brevix.ini" ] && say "Kept your NotePad $folder/Brevix.ini and its backups as they are."
if running=$(running_brevix "$folder"); then
  say "Brevix is running from there (process $running): exit it and start it again to use the new version."
fi

exec_value="$(desktop_exec_program "$folder/Brevix")"
tryexec_value="$(desktop_string "$folder/Brevix")"
entry_text=""
while IFS= read -r line; do
  case $line in
    Exec=@EXEC@) line="Exec=$exec_value" ;;
    TryExec=@TRYEXEC@) line="TryExec=$tryexec_value" ;;
  esac
  entry_text+=$line$'\n'
done <"$brevix_source/data/brevix.desktop.in"
tmp=$(mktemp)
trap 'rm -f "$tmp"' EXIT
printf '%s' "$entry_text" >"$tmp"
put "$tmp" "$menu_entry" 644
say "Menu entry: $menu_entry"

for size in "${icon_sizes[@]}"; do
  put "$brevix_source/data/icons/brevix-$size.png" "$(icon_path "$size")" 644
done
# Icon themes notice new pictures by the time of their folder.
touch -- "$data_home/icons/hicolor"
say "Icon at ${icon_sizes[*]} pixels: $(icon_path N)"

put "$brevix_source/data/brevix.metainfo.xml" "$metainfo" 644
say "Description for software centres: $metainfo"

say "Start Brevix from your desktop's menu (Utility), or run $folder/Brevix."
say "To start it hidden at log-in, tick \"Start Brevix Hidden When I Log In.\" in its options."
