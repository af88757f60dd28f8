#!/usr/bin/env bash
# Starts Brevix with pictures-only toolbar buttons on a private X server,
# session bus and accessibility bus, and checks that the accessibility bus
# announces each button by its caption. Everything started here is stopped.
#   test_atspi.sh <source dir> <run dir>
set -euo pipefail
src=$1
run=$2
for tool in Xvfb dbus-daemon /usr/libexec/at-spi-bus-launcher /usr/bin/python3; do
  command -v "$tool" >/dev/null || { echo "missing: $tool (scripts/setup.sh installs it)"; exit 1; }
done
/usr/bin/python3 -c 'import pyatspi' || { echo "missing: python3-pyatspi"; exit 1; }

work=$(mktemp -d)
pids=()
stop() {
  for ((i = ${#pids[@]} - 1; i >= 0; i--)); do kill "${pids[i]}" 2>/dev/null || true; done
  for p in "${pids[@]}"; do wait "$p" 2>/dev/null || true; done
  rm -rf "$work"
}
trap stop EXIT

export HOME=$work/home XDG_RUNTIME_DIR=$work/runtime XDG_CONFIG_HOME=$work/config
export XDG_DATA_HOME=$work/data XDG_CACHE_HOME=$work/cache
mkdir -p "$HOME" "$XDG_RUNTIME_DIR" "$XDG_CONFIG_HOME" "$XDG_DATA_HOME" && chmod 700 "$XDG_RUNTIME_DIR"

# The X server, on a display it chooses itself, so that tests started at the
# same moment never take the same one.
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" &
pids+=($!)
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
[ -s "$work/display" ] || { echo "Xvfb gave no display"; exit 1; }
display=$(head -n1 "$work/display")
export DISPLAY=:$display

# The session bus with a configuration of its own.
cat >"$work/session.conf" <<CONF
<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>session</type>
  <listen>unix:dir=$work</listen>
  <auth>EXTERNAL</auth>
  <policy context="default">
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
    <allow own="*"/>
  </policy>
</busconfig>
CONF
exec 3< <(dbus-daemon --config-file="$work/session.conf" --nofork --print-address=1 --print-pid=1)
read -r address <&3
read -r buspid <&3
pids+=("$buspid")
export DBUS_SESSION_BUS_ADDRESS=$address

# The accessibility bus and its registry.
/usr/libexec/at-spi-bus-launcher --launch-immediately &
pids+=($!)

# A NotePad whose toolbar shows the pictures only.
mkdir -p "$work/brevix"
cp "$run"/Brevix "$run"/ReadMe.txt "$run"/Brevix.hlp "$run"/FILE_ID.DIZ "$work/brevix/"
export QT_QPA_PLATFORM=xcb QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 QT_ACCESSIBILITY=1
"$work/brevix/Brevix" &
first=$!
for _ in $(seq 200); do [ -s "$work/brevix/Brevix.ini" ] && break; sleep 0.1; done
kill "$first"; wait "$first" 2>/dev/null || true
[ -s "$work/brevix/Brevix.ini" ] || { echo "Brevix wrote no Brevix.ini"; exit 1; }
sed -i 's/^ToolBar=[0-9]*/ToolBar=110/' "$work/brevix/Brevix.ini"
grep -q '^ToolBar=110' "$work/brevix/Brevix.ini"
rm -f "$work/brevix/Brevix.ini".lock "$work/brevix/"*.lck 2>/dev/null || true

"$work/brevix/Brevix" &
pids+=($!)
names=$(/usr/bin/python3 "$src/tests/app/toolbarnames.py")
# Push buttons by their captions (the reversed one by what it does), menu
# titles without the blanks that pad them on the bar.
expected=$'push button|Sort\npush button|Sort Z to A\npush button|Find\npush button|Options
push button|<--\npush button|-->\npush button|Alarm\npush button|Help\npush button|Hide
push button|Exit\nmenu item|File\nmenu item|Edit\nmenu item|Tools\nmenu item|Help'
missing=0
while IFS= read -r name; do
  grep -qxF -- "$name" <<<"$names" || { echo "not announced: $name"; missing=1; }
done <<<"$expected"
if [ "$missing" -ne 0 ]; then
  echo "announced:"; echo "$names"; exit 1
fi
echo "the toolbar buttons and the menu titles are announced by their names and roles"
