#!/usr/bin/env bash
# The set-up's look at the packages, against a stand-in dpkg-query and
# apt-get: which states count as installed, and what it then installs.
# Usage: test_setup.sh SOURCE_FOLDER
set -uo pipefail
source_dir=$1

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/bin"
# dpkg-query -W -f='${Status}' PACKAGE: the state in $work/states, else $default.
cat >"$work/bin/dpkg-query" <<'STUB'
#!/usr/bin/env bash
package=${!#}
state=$(awk -v p="$package" '$1 == p { $1 = ""; sub(/^ /, ""); print; exit }' "$WORK/states")
[ -n "$state" ] || state=$DEFAULT_STATE
[ "$state" = "unknown" ] && exit 1
printf '%s' "$state"
STUB
# apt-get notes what it was asked to do.
cat >"$work/bin/apt-get" <<'STUB'
#!/usr/bin/env bash
printf '%s\n' "$*" >>"$WORK/apt-get"
STUB
printf '#!/usr/bin/env bash\nexec "$@"\n' >"$work/bin/sudo"
chmod +x "$work/bin/"*

failed=0
passed=0
# setup DEFAULT_STATE "package state"... : runs the set-up with those states.
setup() {
  DEFAULT_STATE=$1
  shift
  printf '%s\n' "$@" >"$work/states"
  rm -f "$work/apt-get"
  WORK=$work DEFAULT_STATE=$DEFAULT_STATE PATH="$work/bin:$PATH" \
    bash "$source_dir/scripts/setup.sh" >"$work/out" 2>&1
}
check() {
  local what=$1
  shift
  if "$@"; then
    passed=$((passed + 1))
  else
    failed=$((failed + 1))
    echo "FAIL: $what"
    sed 's/^/    /' "$work/out"
    [ -f "$work/apt-get" ] && sed 's/^/    apt-get /' "$work/apt-get"
  fi
}
no_apt() { [ ! -e "$work/apt-get" ]; }
installs() { grep -q -- "install -y -q --no-install-recommends $*\$" "$work/apt-get"; }

setup "install ok installed"
check "all installed: nothing to do" no_apt
setup "install ok triggers-pending"
check "triggers pending (another apt run): installed" no_apt
setup "install ok installed" "cmake install ok triggers-awaited" "xvfb hold ok installed"
check "triggers awaited, held: installed" no_apt
setup "install ok installed" "cmake unknown" "sox deinstall ok config-files" \
  "trayer install reinstreq half-installed"
check "missing, removed, half-installed: installed now" installs "cmake sox trayer"

echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
