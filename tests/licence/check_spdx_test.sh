#!/bin/sh
# SPDX-FileCopyrightText: 2026 The tochki developers
# SPDX-License-Identifier: MIT
# REUSE-IgnoreStart
#
# scripts/check-spdx (reuse lint, with this tree's .reuse/dep5 and
# LICENSES/) on a scratch tree, a git work tree, then the same files in a
# plain folder as a release tarball has them, and that folder inside another
# git repository: one file of each kind without the lines, one with the
# licence line alone. The check names those and a data file that
# .reuse/dep5 does not cover, not the ones it covers, nor a build's output:
# the build folders of make and of a Debian build, and in the checkout any
# file git does not track; --add puts the lines in as each kind's comment, first
# or after the line that must stay first, and leaves the data file to the
# dep5; the check then passes once the data file is gone, with the files
# otherwise unchanged and the scripts still executable.
#
#   tests/licence/check_spdx_test.sh
set -eu
here="$(cd "$(dirname "$0")/../.." && pwd)"
check="$here/scripts/check-spdx"
t="$(mktemp -d)"
trap 'rm -rf "$t" "$t.out" "$t.plain"' EXIT
fail() { echo "check_spdx_test: $*" >&2; exit 1; }
c="SPDX-FileCopyrightText: 2026 The tochki developers"
l="SPDX-License-Identifier: MIT"

mkdir -p "$t/src" "$t/man/ru" "$t/fuzz/corpus/x" "$t/po" "$t/scripts" "$t/docs" "$t/build-x"
cp -R "$here/.reuse" "$here/.gitignore" "$t/"
# The scratch tree's files are all under MIT: a licence that none of them
# uses would be a finding of its own.
mkdir "$t/LICENSES" && cp "$here/LICENSES/MIT.txt" "$t/LICENSES/"
printf 'int main() {}\n' >"$t/src/main.cpp"
printf '#pragma once\n' >"$t/src/a.h"
printf 'project(x)\n' >"$t/CMakeLists.txt"
printf 'all:\n\ttrue\n' >"$t/Makefile"
printf '#!/bin/sh\necho run\n' >"$t/scripts/run" && chmod +x "$t/scripts/run"
printf '#!/usr/bin/env python3\nprint(1)\n' >"$t/scripts/tool.py"
printf 'msgid ""\nmsgstr ""\n' >"$t/po/ru.po"
printf '.TH X 1\n' >"$t/man/x.1"
printf '.\\" -*- coding: UTF-8 -*-\n.TH X 1\n' >"$t/man/ru/x.1"
printf '// %s\n// %s\nint x;\n' "$c" "$l" >"$t/src/has.cpp"
printf '#!/bin/sh\n# %s\necho half\n' "$l" >"$t/scripts/half" && chmod +x "$t/scripts/half"
printf '#!not a script, fuzz input\n' >"$t/fuzz/corpus/x/input"
printf '# Notes\n' >"$t/docs/notes.md"
printf 'plain notes\n' >"$t/notes.txt"
printf 'int u;\n' >"$t/src/имя.cpp"
# What builds leave in the tree, each without the lines.
for out in build-x/built.cpp obj-x86_64-linux-gnu/made.cpp debian/.debhelper/x/log \
  debian/tochki/usr/bin/tochki debian/files debian/tochki.substvars; do
  mkdir -p "$(dirname "$t/$out")" && printf 'int y;\n' >"$t/$out"
done
git -C "$t" init -q && git -C "$t" add -A
# Not tracked, not ignored: only a checkout can tell it is no source file.
printf 'int z;\n' >"$t/untracked.cpp"

# named: the files the check's message lists, one a line, sorted.
named() { grep '^\* ' "$t.out" | sed "s|^\* ||; s|^$1/||" | sort -u; }
expected="CMakeLists.txt
Makefile
man/ru/x.1
man/x.1
notes.txt
po/ru.po
scripts/half
scripts/run
scripts/tool.py
src/a.h
src/main.cpp
src/имя.cpp"
expected="$(echo "$expected" | sort -u)"
for kind in git plain inrepo; do
  dir="$t"
  case "$kind" in
    plain)
      rm -rf "$t.plain" && cp -R "$t" "$t.plain" && rm -rf "$t.plain/.git" "$t.plain/untracked.cpp"
      dir="$t.plain"
      ;;
    inrepo)
      git -C "$t.plain" init -q && mkdir "$t.plain/tree" &&
        (cd "$t" && git -c core.quotePath=false ls-files | tar -T - -cf -) | tar -C "$t.plain/tree" -xf - &&
        cp -R "$t/obj-x86_64-linux-gnu" "$t/debian" "$t.plain/tree/"
      dir="$t.plain/tree"
      ;;
  esac
  rc=0
  "$check" "$dir" >"$t.out" 2>&1 || rc=$?
  [ "$rc" -eq 1 ] || fail "$kind tree: check exited $rc on files without the lines"
  out="$(named "$dir")"
  [ "$out" = "$expected" ] || fail "$kind tree: check named:
$out
expected:
$expected"
done

rc=0
"$check" --add "$t" >"$t.out" 2>&1 || rc=$?
[ "$rc" -eq 1 ] && [ "$(named "$t")" = "notes.txt" ] || fail "after --add the check names other than notes.txt"
rm "$t/notes.txt"
"$check" "$t" >/dev/null || fail "check fails after --add"
# expect FILE TEXT: FILE is now exactly TEXT (printf format).
expect() {
  # shellcheck disable=SC2059
  printf "$2" | cmp -s - "$t/$1" || { cat "$t/$1"; fail "$1 is not as expected after --add"; }
}
expect src/main.cpp "// $c\n// $l\nint main() {}\n"
expect CMakeLists.txt "# $c\n# $l\nproject(x)\n"
expect scripts/run "#!/bin/sh\n# $c\n# $l\necho run\n"
expect scripts/half "#!/bin/sh\n# $c\n# $l\necho half\n"
expect scripts/tool.py "#!/usr/bin/env python3\n# $c\n# $l\nprint(1)\n"
expect man/x.1 ".\\\\\" $c\n.\\\\\" $l\n.TH X 1\n"
expect man/ru/x.1 ".\\\\\" -*- coding: UTF-8 -*-\n.\\\\\" $c\n.\\\\\" $l\n.TH X 1\n"
expect src/has.cpp "// $c\n// $l\nint x;\n"
expect fuzz/corpus/x/input '#!not a script, fuzz input\n'
expect docs/notes.md '# Notes\n'
[ -x "$t/scripts/run" ] || fail "scripts/run lost its executable mode"
echo "check_spdx_test: ok"
# REUSE-IgnoreEnd
