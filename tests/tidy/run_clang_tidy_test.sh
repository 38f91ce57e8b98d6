#!/bin/sh
# SPDX-FileCopyrightText: 2026 The tochki developers
# SPDX-License-Identifier: MIT
#
# scripts/run-clang-tidy on a scratch tree of its own (the script, this
# tree's .clang-tidy, a few files) with a compile database written by hand:
# it checks what the database lists and passes it clean; a file it cannot
# check (a header with no way to it) fails the run, naming the header; a
# database with none of src/ fails too; a file of src/ that the database
# does not list is not looked at.
#
#   tests/tidy/run_clang_tidy_test.sh
set -eu
here="$(cd "$(dirname "$0")/../.." && pwd)"
t="$(mktemp -d)"
trap 'rm -rf "$t"' EXIT
fail() { echo "run_clang_tidy_test: $*" >&2; exit 1; }

mkdir -p "$t/scripts" "$t/src/base" "$t/tests" "$t/b"
cp "$here/scripts/run-clang-tidy" "$t/scripts/"
cp "$here/.clang-tidy" "$t/"
printf 'int Twice(int x) { return 2 * x; }\n' >"$t/src/base/ok.cpp"
printf '#include "base/missing.h"\nint Thrice(int x) { return 3 * x; }\n' >"$t/src/base/bad.cpp"
printf 'int Half(int x) { return x / 2; }\n' >"$t/tests/ok_test.cpp"

# database FILE...: the compile database of a build that compiles FILEs.
database() {
  {
    echo "["
    sep=""
    for f in "$@"; do
      printf '%s{"directory": "%s/b", "file": "%s/%s", "command": "c++ -std=c++20 -c %s/%s -o x.o"}\n' \
        "$sep" "$t" "$t" "$f" "$t" "$f"
      sep=","
    done
    echo "]"
  } >"$t/b/compile_commands.json"
}

database src/base/ok.cpp tests/ok_test.cpp
out="$("$t/scripts/run-clang-tidy" "$t/b" 2 2>&1)" || fail "a clean database fails: $out"
[ "$out" = "clang-tidy: clean (1 files of the program's code; names in 1 of tests bench fuzz tools)" ] ||
  fail "clean run: $out"

database src/base/ok.cpp src/base/bad.cpp
if out="$("$t/scripts/run-clang-tidy" "$t/b" 2 2>&1)"; then fail "a file it cannot check passes: $out"; fi
echo "$out" | grep -q "'base/missing.h' file not found" || fail "the failure does not name the header: $out"

database tests/ok_test.cpp
if out="$("$t/scripts/run-clang-tidy" "$t/b" 2 2>&1)"; then fail "a database without src/ passes: $out"; fi
echo "$out" | grep -q "compiles none of src/" || fail "no src/: $out"
echo "run_clang_tidy_test: ok"
