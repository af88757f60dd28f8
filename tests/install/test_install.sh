#!/usr/bin/env bash
# Installs the built run folder into a temporary HOME, updates, uninstalls and
# purges it. Usage: test_install.sh SOURCE_FOLDER RUN_FOLDER
set -uo pipefail
source_dir=$1
run_dir=$2

home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
export HOME=$home TMPDIR=$home/tmp
unset XDG_DATA_HOME XDG_CONFIG_HOME
mkdir -p "$TMPDIR"
share=$home/.local/share
folder=$share/Brevix
menu=$share/applications/brevix.desktop
metainfo=$share/metainfo/example.quenbry.brevix.metainfo.xml
autostart=$home/.config/autostart/brevix.desktop
log=$home/log

failed=0
passed=0
check() {
  local what=$1
  shift
  if "$@" >>"$log" 2>&1; then
    passed=$((passed + 1))
  else
    failed=$((failed + 1))
    echo "FAIL: $what"
    sed 's/^/    /' "$log"
  fi
  : >"$log"
}
install_() { bash "$source_dir/scripts/install.sh" --run-dir "$run_dir" "$@"; }
uninstall_() { bash "$source_dir/scripts/uninstall.sh" "$@"; }
absent() { for f; do [ ! -e "$f" ] || { echo "still there: $f"; return 1; }; done; }
present() { for f; do [ -e "$f" ] || { echo "missing: $f"; return 1; }; done; }
has_line() { grep -qxF -- "$2" "$1" || { echo "no line '$2' in $1:"; cat "$1"; return 1; }; }

installed_files=("$folder"/{Brevix,convert,ReadMe.txt,Brevix.hlp,FILE_ID.DIZ})
icons=("$share"/icons/hicolor/{16x16,24x24,32x32,48x48}/apps/brevix.png)

# First install: everything in place, valid, pointing at the installed program.
check "install runs" install_
check "program folder" present "${installed_files[@]}"
check "programs executable" test -x "$folder/Brevix" -a -x "$folder/convert"
check "same programs as built" cmp "$run_dir/Brevix" "$folder/Brevix"
check "menu entry, icons, metainfo" present "$menu" "${icons[@]}" "$metainfo"
check "icons are the shipped pictures" cmp "$source_dir/data/icons/brevix-48.png" "${icons[3]}"
check "menu entry valid" desktop-file-validate "$menu"
check "menu entry starts the installed Brevix" has_line "$menu" "Exec=\"$folder/Brevix\""
check "menu entry in Utility" has_line "$menu" "Categories=Utility;"
check "metainfo valid" appstreamcli validate --no-net "$metainfo"
check "install adds nothing to the folder but its files" \
  test "$(ls -A "$folder" | sort | tr '\n' ' ')" = "Brevix Brevix.hlp FILE_ID.DIZ ReadMe.txt convert "

# Second install over a NotePad, its backups and an outdated program.
printf 'NumberOfSheets=3\r\n\xe9 notes\r\n' >"$folder/Brevix.ini"
cp "$folder/Brevix.ini" "$home/ini.before"
echo backup >"$folder/Brevix.ini.Backup-01.log"
echo old >"$folder/convert"
check "second install runs" install_
check "Brevix.ini kept byte for byte" cmp "$home/ini.before" "$folder/Brevix.ini"
check "backup kept" has_line "$folder/Brevix.ini.Backup-01.log" backup
check "program updated" cmp "$run_dir/convert" "$folder/convert"

# A second folder with a name a launcher would misread takes the menu entry.
odd=$home/'My "Notes" $HOME `x` 50%'
odd_exec="Exec=/usr/bin/env \"$home/My \\\\\"Notes\\\\\" \\\\\$HOME \\\\\`x\\\\\` 50%%/Brevix\""
check "install into an awkward folder" install_ "$odd"
check "awkward menu entry valid" desktop-file-validate "$menu"
check "awkward Exec quoted" has_line "$menu" "$odd_exec"
# The desktop's own launcher starts it: a stand-in that notes its arguments.
cp "$odd/Brevix" "$home/Brevix.built"
printf '#!/bin/sh\nprintf "%%s|" "$@" >"%s/launched"\n' "$home" >"$odd/Brevix"
launched() {
  gio launch "$menu" || return 1
  for _ in $(seq 100); do
    [ -s "$home/launched" ] && break
    sleep 0.1
  done
  [ "$(cat "$home/launched")" = "|" ] || { echo "launched with: $(cat "$home/launched")"; return 1; }
}
check "awkward menu entry launches" launched
cp "$home/Brevix.built" "$odd/Brevix"

# Uninstalling the first folder keeps the data and the entry of the second.
mkdir -p "$(dirname "$autostart")"
printf '[Desktop Entry]\nType=Application\nName=Brevix\nExec="%s" /M\nTryExec=%s\n' \
  "$folder/Brevix" "$folder/Brevix" >"$autostart"
check "log-in entry made" desktop-file-validate "$autostart"
check "uninstall runs" uninstall_
check "programs removed" absent "${installed_files[@]}"
check "NotePad and backup kept" present "$folder/Brevix.ini" "$folder/Brevix.ini.Backup-01.log"
check "log-in entry of the removed program removed" absent "$autostart"
check "other folder's menu entry kept" present "$menu" "${icons[@]}" "$metainfo"

# The log-in folder went with Brevix's entry; another program's entry is made anew.
check "empty log-in folder removed" absent "$(dirname "$autostart")"
mkdir -p "$(dirname "$autostart")"
printf '[Desktop Entry]\nType=Application\nName=Other\nExec=/usr/bin/xterm\n' >"$autostart"
check "uninstall of the awkward folder" uninstall_ "$odd"
check "another program's log-in entry kept" present "$autostart"
check "menu entry, icons, metainfo removed" absent "$menu" "${icons[@]}" "$metainfo" "$odd"
check "the folders made for them removed" absent "$share/applications" "$share/icons" "$share/metainfo"
check "the data home stays" present "$share"

# A running Brevix stops the uninstall: it would write its NotePad again.
check "reinstall" install_
"$folder/Brevix" /M >/dev/null 2>&1 &
brevix=$!
for _ in $(seq 300); do
  running_lock=("$folder"/Brevix.*.lock)
  [ -s "${running_lock[0]}" ] && break
  sleep 0.1
done
check "uninstall refused while Brevix runs" bash -c '! bash "$0/scripts/uninstall.sh" --purge' "$source_dir"
check "nothing removed while it runs" present "${installed_files[@]}"
kill "$brevix"
wait "$brevix" 2>/dev/null

# Purge deletes the data and the folder, but never a file that is not Brevix's.
echo mine >"$folder/my notes.txt"
check "purge refused without a terminal to ask on" bash -c '! bash "$0/scripts/uninstall.sh" --purge </dev/null' "$source_dir"
check "nothing removed when not confirmed" present "${installed_files[@]}" "$folder/Brevix.ini"
check "purge answered no" bash -c '! script -qec "bash \"$0/scripts/uninstall.sh\" --purge" /dev/null <<<n' "$source_dir"
check "nothing removed on no" present "${installed_files[@]}" "$folder/Brevix.ini"
check "purge runs" uninstall_ --purge --yes
check "purge deletes the data" absent "$folder/Brevix.ini" "$folder/Brevix.ini.Backup-01.log"
check "purge keeps other files" present "$folder/my notes.txt"
rm "$folder/my notes.txt"
check "reinstall for purge" install_
check "purge of a clean install" uninstall_ --purge --yes
check "folder gone" absent "$folder"

# A NotePad made elsewhere (the run command's) comes along into a new program
# folder: with --from, or when asked on a terminal. It is a copy, backups with
# their times; a folder with a NotePad of its own keeps it.
runs=$home/run
mkdir -p "$runs"
for f in Brevix convert ReadMe.txt Brevix.hlp FILE_ID.DIZ; do cp "$run_dir/$f" "$runs/"; done
printf 'my notes\r\n' >"$runs/Brevix.ini"
printf 'backup one\r\n' >"$runs/Brevix.ini.Backup-01.log"
touch -d '2024-01-02 03:04:05' "$runs/Brevix.ini.Backup-01.log"
cp -p "$runs/Brevix.ini" "$home/ini.run"
same_time() { [ "$(stat -c %Y -- "$1")" = "$(stat -c %Y -- "$2")" ]; }
check "install --from" install_ --from "$runs" "$home/from"
check "NotePad brought along" cmp "$runs/Brevix.ini" "$home/from/Brevix.ini"
check "backup brought along" cmp "$runs/Brevix.ini.Backup-01.log" "$home/from/Brevix.ini.Backup-01.log"
check "backup keeps its time" same_time "$runs/Brevix.ini.Backup-01.log" "$home/from/Brevix.ini.Backup-01.log"
check "the NotePad left behind is unchanged" cmp "$home/ini.run" "$runs/Brevix.ini"
printf 'newer notes\r\n' >"$home/from/Brevix.ini"
check "--from refused over a NotePad" bash -c '! bash "$0/scripts/install.sh" --run-dir "$1" --from "$2" "$3"' \
  "$source_dir" "$run_dir" "$runs" "$home/from"
check "the NotePad there is kept" has_line "$home/from/Brevix.ini" $'newer notes\r'
mkdir "$home/empty"
check "--from a folder without a NotePad refused" \
  bash -c '! bash "$0/scripts/install.sh" --run-dir "$1" --from "$2" "$3"' \
  "$source_dir" "$run_dir" "$home/empty" "$home/nothing"
check "nothing installed when refused" absent "$home/nothing"
asked() { script -qec "bash '$source_dir/scripts/install.sh' --run-dir '$runs' '$1'" /dev/null; }
check "asked on a terminal, yes" asked "$home/yes" <<<y
check "NotePad brought along on yes" cmp "$runs/Brevix.ini" "$home/yes/Brevix.ini"
check "asked on a terminal, no" asked "$home/no" <<<n
check "nothing brought along on no" absent "$home/no/Brevix.ini" "$home/no/Brevix.ini.Backup-01.log"
told() {
  bash "$source_dir/scripts/install.sh" --run-dir "$runs" "$home/told" </dev/null >"$home/told.out" 2>&1 \
    && grep -qF -- "--from $runs" "$home/told.out" || { cat "$home/told.out"; return 1; }
}
check "without a terminal, told how" told
check "nothing brought along without a terminal" absent "$home/told/Brevix.ini"

# The folder must be the user's own: Brevix writes its NotePad there.
mkdir "$home/theirs"
chown nobody "$home/theirs" 2>/dev/null || chmod a-w "$home/theirs"
check "refuses a foreign folder" bash -c '! bash "$0/scripts/install.sh" --run-dir "$1" "$2"' \
  "$source_dir" "$run_dir" "$home/theirs"
check "nothing written there" test -z "$(ls -A "$home/theirs")"

echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
