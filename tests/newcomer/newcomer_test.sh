#!/bin/sh
# SPDX-FileCopyrightText: 2026 The tochki developers
# SPDX-License-Identifier: MIT
# The README's set-up commands as a newcomer runs them, in a scratch copy of
# this tree (scripts/source-tar: what a clone or a release tarball holds):
# `make run`, its dialogue answered through a pseudo-terminal until the run
# ends with exit code 0; then `make build`, the build step of `make test`
# in the same tree, which must compile every file that the developer's
# build REFERENCE (one that `make build` configured in a fresh tree)
# compiles, since the checks of `make test` (clang-tidy, the benchmarks,
# the suite) go by what it compiles; then `make run` again (its build) and
# `make bench` after it. Whichever target configured the tree last, the
# next one must find what it needs. The suite and clang-tidy are not run
# here: `make test` runs them on its own builds.
#
#   tests/newcomer/newcomer_test.sh REFERENCE   (JOBS: parallel jobs, default 4)
set -eu
root="$(cd "$(dirname "$0")/../.." && pwd)"
work="$(mktemp -d)"
trap 'exec 7>&- 2>/dev/null || true; rm -rf "$work"' EXIT
fail() { echo "newcomer_test: $*" >&2; exit 1; }
say() { echo "newcomer_test: $*"; }
[ $# -eq 1 ] && [ -f "$1/compile_commands.json" ] ||
  { echo "usage: tests/newcomer/newcomer_test.sh BUILD_DIR (with compile_commands.json)" >&2; exit 2; }
reference="$(cd "$1" && pwd)"
jobs="${JOBS:-4}"
tree="$work/tochki"
"$root/scripts/source-tar" tochki | tar -C "$work" -xf -

# step SECONDS TARGET...: make TARGET... in the scratch tree, within SECONDS,
# with none of the caller's make settings; its output in the log, shown on
# failure.
step() {
  limit="$1"
  shift
  start="$(date +%s)"
  timeout "$limit" env -u MAKEFLAGS -u MFLAGS -u MAKELEVEL -u BUILD \
    make -C "$tree" "$@" JOBS="$jobs" >"$work/step.log" 2>&1 ||
    { tail -n 60 "$work/step.log"; fail "make $* failed (or took over $limit s) after make run"; }
  say "make $*: $(($(date +%s) - start)) s"
}

# waitfor TEXT: the pseudo-terminal's output holds TEXT (30 s at most after
# the build).
waitfor() {
  i=0
  until grep -q "$1" "$work/typescript" 2>/dev/null; do
    [ -f "$work/rc" ] && fail "make run ended before '$1' (exit: $(cat "$work/rc"))"
    i=$((i + 1))
    [ "$i" -le "$2" ] || fail "no '$1' from make run within $(($2 / 10)) s"
    sleep 0.1
  done
}

# make run on an 80 by 25 pseudo-terminal (script(1) makes it), typed into
# through a fifo once each prompt is there: centre (0, 0), radius 0.25, side
# 1, 5 points, then 3 (all of them), and Enter after the listing's one page.
start="$(date +%s)"
mkfifo "$work/keys"
(
  cd "$tree"
  TERM=xterm timeout 900 script -qfec \
    "stty cols 80 rows 25; env -u MAKEFLAGS -u MFLAGS -u MAKELEVEL -u BUILD make run JOBS=$jobs" \
    "$work/typescript" <"$work/keys" >/dev/null 2>&1
  echo $? >"$work/rc"
) &
exec 7>"$work/keys"
waitfor 'Введите исходные данные' 9000
for answer in 0 0 0.25 1 5; do
  printf '%s\r' "$answer" >&7
  sleep 0.2
done
waitfor 'Что выводим на экран' 300
printf '3\r' >&7
# The listing's one page waits for Enter, since it holds the last point.
waitfor 'Нажмите Enter' 300
printf '\r' >&7
exec 7>&-
wait
rc="$(cat "$work/rc")"
if [ "$rc" -ne 0 ] || ! grep -q 'Номер' "$work/typescript"; then
  tail -c 3000 "$work/typescript" | tr -d '\033' >&2
  fail "make run: exit code $rc (the pseudo-terminal's last output above)"
fi
say "make run, answered: exit code 0 after $(($(date +%s) - start)) s"

step 1800 build
# compiled TREE BUILD: the files BUILD's compile commands name, relative to
# TREE (files generated in BUILD under BUILD/).
compiled() {
  sed -n 's/^ *"file": "\(.*\)",*$/\1/p' "$2/compile_commands.json" |
    sed -e "s|^$2/|BUILD/|" -e "s|^$1/||" | LC_ALL=C sort -u
}
compiled "$root" "$reference" >"$work/reference"
compiled "$tree" "$tree/build" >"$work/after-run"
if ! cmp -s "$work/reference" "$work/after-run"; then
  diff "$work/reference" "$work/after-run" >&2 || true
  fail "make build after make run compiles other files than a fresh make build (< fresh, > after make run)"
fi
say "make build after make run compiles the $(wc -l <"$work/reference") files a fresh make build does"
# make run's build again (`make program`: make run less the dialogue), and
# the benchmarks after it.
step 300 program
step 900 bench
say "ok"
