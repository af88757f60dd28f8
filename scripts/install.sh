#!/usr/bin/env bash
# Builds Brevix and installs it for the current user: the program folder, the
# menu entry, the icon and the description for software centres. Running it
# again updates the programs; the NotePad and its backups are never touched.
set -euo pipefail
source "$(dirname "$0")/desktopfiles.sh"

usage() {
  say "Usage: bash scripts/install.sh [--run-dir DIR] [--from FOLDER] [FOLDER]"
  say "  FOLDER         the program folder, by default $default_folder"
  say "  --run-dir DIR  install the programs already built in DIR instead of building"
  say "  --from FOLDER  bring a copy of the NotePad (Brevix.ini and its backups) kept"
  say "                 in FOLDER along, into a program folder that has none yet"
  say "Without --from, the NotePad the run command made (in the run folder) is offered"
  say "when there is a terminal to ask on."
}

run_dir=""
folder=""
from=""
while [ $# -gt 0 ]; do
  case $1 in
    --run-dir)
      [ $# -ge 2 ] || fail "--run-dir needs a folder."
      run_dir=$2
      shift 2
      ;;
    --from)
      [ $# -ge 2 ] || fail "--from needs a folder."
      from=$2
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

# The files of a NotePad in folder $1: Brevix.ini and its backups.
notepad_files() {
  local f
  for f in "$1/Brevix.ini" "$1"/Brevix.ini.Backup-[0-9][0-9].log; do
    [ -e "$f" ] || [ -L "$f" ] && printf '%s\n' "$f"
  done
  return 0
}

# Why the NotePad of folder $1 cannot come along into the program folder;
# nothing when it can.
why_not_brought() {
  local running
  if [ "$1" -ef "$folder" ]; then
    say "$1 is the program folder itself."
  elif [ ! -f "$1/Brevix.ini" ]; then
    say "$1 holds no NotePad (Brevix.ini)."
  elif [ -n "$(notepad_files "$folder")" ]; then
    say "$folder has a NotePad of its own already, which stays as it is."
  elif running=$(running_brevix "$1"); then
    say "Brevix is running from $1 (process $running): exit it first, so that its last save comes along."
  fi
}

# Copies the NotePad of folder $1 into the program folder, the backups with
# their times (the restore dialog lists them by time), Brevix.ini last; each
# file takes its name by a rename, so none is ever half there.
bring_notepad() {
  local f name count=0
  for f in "$1"/Brevix.ini.Backup-[0-9][0-9].log "$1/Brevix.ini"; do
    [ -f "$f" ] || continue
    name=$(basename -- "$f")
    cp -p -- "$f" "$folder/$name.new-$$"
    mv -f -- "$folder/$name.new-$$" "$folder/$name"
    count=$((count + 1))
  done
  case $((count - 1)) in
    0) name="Brevix.ini" ;;
    1) name="Brevix.ini and its backup" ;;
    *) name="Brevix.ini and its $((count - 1)) backups" ;;
  esac
  say "Brought a copy of your NotePad along from $1: $name."
  say "The NotePad there stays as it was; from now on use the Brevix in $folder."
}

if [ -z "$run_dir" ]; then
  bash "$brevix_source/scripts/build.sh" build --target programs
  run_dir=$brevix_source/build/run
fi
for f in "${program_files[@]}" "${shipped_files[@]}"; do
  [ -f "$run_dir/$f" ] || fail "$run_dir/$f is missing: build Brevix first."
done

folder=$(absolute_folder "${folder:-$default_folder}")
[ -e "$folder" ] && [ ! -d "$folder" ] && fail "$folder is not a folder."
if [ -n "$from" ]; then
  from=$(absolute_folder "$from")
  why=$(why_not_brought "$from")
  [ -z "$why" ] || fail "nothing was installed or brought along: $why"
fi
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
if [ -n "$from" ]; then
  bring_notepad "$from"
elif [ -e "$folder/Brevix.ini" ]; then
  say "Kept your NotePad $folder/Brevix.ini and its backups as they are."
elif [ -f "$run_dir/Brevix.ini" ]; then
  # The notes made with the run command would otherwise stay behind.
  why=$(why_not_brought "$run_dir")
  if [ -n "$why" ]; then
    say "Your NotePad in $run_dir stays there: $why"
  elif [ -t 0 ]; then
    printf 'Bring a copy of your NotePad in %s along into %s? [Y/n] ' "$run_dir" "$folder"
    read -r answer || answer=n
    case $answer in
      "" | y | Y | yes | Yes | YES) bring_notepad "$run_dir" ;;
      *) say "Your NotePad in $run_dir stays there; Brevix in $folder starts with a new one." ;;
    esac
  else
    hint="bash scripts/install.sh --from $(printf '%q' "$run_dir")"
    [ "$folder" -ef "$default_folder" ] || hint+=" $(printf '%q' "$folder")"
    say "Your NotePad in $run_dir stays there; to bring a copy along, run:"
    say "  $hint"
  fi
fi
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
