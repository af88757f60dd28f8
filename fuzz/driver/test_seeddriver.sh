#!/usr/bin/env bash
# The seed driver feeds a harness every seed of its folders, in the order of
# their names, fails when the harness fails on one and names that seed, and
# fails on a folder without seeds.
#   test_seeddriver.sh <echo harness>
set -uo pipefail
harness=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

failed=0
fail() {
  echo "FAIL: $1"
  sed 's/^/    /' "$work/out" "$work/err"
  failed=1
}
run() { "$harness" "$@" >"$work/out" 2>"$work/err"; }

mkdir "$work/good" "$work/bad" "$work/empty"
printf 'second' >"$work/good/b"
printf 'first' >"$work/good/a"
: >"$work/good/c"
printf 'alone' >"$work/single"
printf 'before' >"$work/bad/1"
printf 'abort here' >"$work/bad/2"
printf 'after' >"$work/bad/3"

if run "$work/good" "$work/single"; then
  [ "$(cat "$work/out")" = "$(printf 'first\nsecond\n\nalone')" ] ||
    fail "every seed, in the order of the names, the file given after the folder"
  grep -q "4 seeds run" "$work/err" || fail "the count of seeds run"
else
  fail "a harness that takes every seed passes"
fi

if run "$work/bad"; then
  fail "a harness that aborts on a seed fails the run"
else
  grep -qF "failed on the seed $work/bad/2" "$work/err" || fail "the seed it failed on is named"
  ! grep -q after "$work/out" || fail "no seed runs after the failed one"
fi

if run "$work/empty"; then
  fail "a folder without seeds fails the run"
else
  grep -q "holds no seed" "$work/err" || fail "the empty folder is told"
fi

run "$work/missing" && fail "a missing folder fails the run"
run && fail "no folder at all fails the run"

[ $failed -eq 0 ] && echo "the seed driver runs every seed and names the one that fails"
exit $failed
