#!/bin/sh
# SPDX-License-Identifier: MIT
#
# scripts/check-spdx on a scratch tree holding one file of each kind without
# the licence line: the check names exactly those (not the data files, not
# the fuzz corpus), --add puts the line in as each kind's comment, first or
# after the line that must stay first, and the check then passes with the
# files otherwise unchanged and the scripts still executable.
#
#   tests/licence/check_spdx_test.sh
set -eu
check="$(cd "$(dirname "$0")/../.." && pwd)/scripts/check-spdx"
t="$(mktemp -d)"
trap 'rm -rf "$t" "$t.out"' EXIT
fail() { echo "check_spdx_test: $*" >&2; exit 1; }

mkdir -p "$t/src" "$t/man/ru" "$t/fuzz/corpus/x" "$t/po" "$t/scripts"
printf 'int main() {}\n' >"$t/src/main.cpp"
printf '#pragma once\n' >"$t/src/a.h"
printf 'project(x)\n' >"$t/CMakeLists.txt"
printf 'all:\n\ttrue\n' >"$t/Makefile"
printf '#!/bin/sh\necho run\n' >"$t/scripts/run" && chmod +x "$t/scripts/run"
printf '#!/usr/bin/env python3\nprint(1)\n' >"$t/scripts/tool.py"
printf 'msgid ""\nmsgstr ""\n' >"$t/po/ru.po"
printf '.TH X 1\n' >"$t/man/x.1"
printf '.\\" -*- coding: UTF-8 -*-\n.TH X 1\n' >"$t/man/ru/x.1"
printf '// SPDX-License-Identifier: MIT\nint x;\n' >"$t/src/has.cpp"
printf '#!/bin/sh\n# SPDX-License-Identifier: MIT\n' >"$t/scripts/has"
printf '#!not a script, fuzz input\n' >"$t/fuzz/corpus/x/input"
printf 'plain notes\n' >"$t/notes.txt"
git -C "$t" init -q && git -C "$t" add -A

expected="CMakeLists.txt
Makefile
man/ru/x.1
man/x.1
po/ru.po
scripts/run
scripts/tool.py
src/a.h
src/main.cpp"
rc=0
"$check" "$t" >"$t.out" 2>/dev/null || rc=$?
out="$(sort "$t.out")"
[ "$rc" -eq 1 ] || fail "check exited $rc on files without the line"
[ "$out" = "$expected" ] || fail "check named:
$out
expected:
$expected"

"$check" --add "$t"
"$check" "$t" >/dev/null || fail "check fails after --add"
# expect FILE TEXT: FILE is now exactly TEXT (printf format).
expect() {
  # shellcheck disable=SC2059
  printf "$2" | cmp -s - "$t/$1" || { cat "$t/$1"; fail "$1 is not as expected after --add"; }
}
expect src/main.cpp '// SPDX-License-Identifier: MIT\nint main() {}\n'
expect CMakeLists.txt '# SPDX-License-Identifier: MIT\nproject(x)\n'
expect scripts/run '#!/bin/sh\n# SPDX-License-Identifier: MIT\necho run\n'
expect scripts/tool.py '#!/usr/bin/env python3\n# SPDX-License-Identifier: MIT\nprint(1)\n'
expect man/x.1 '.\\" SPDX-License-Identifier: MIT\n.TH X 1\n'
expect man/ru/x.1 '.\\" -*- coding: UTF-8 -*-\n.\\" SPDX-License-Identifier: MIT\n.TH X 1\n'
expect src/has.cpp '// SPDX-License-Identifier: MIT\nint x;\n'
expect fuzz/corpus/x/input '#!not a script, fuzz input\n'
expect notes.txt 'plain notes\n'
[ -x "$t/scripts/run" ] || fail "scripts/run lost its executable mode"
echo "check_spdx_test: ok"
