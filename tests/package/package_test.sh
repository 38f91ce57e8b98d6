#!/bin/sh
# SPDX-License-Identifier: MIT
# Installs from the build directory given as $1 into a scratch prefix; then
# builds the Debian package, checks its contents and dependencies, unpacks
# it into a scratch root and runs the installed binary and manual page from
# there.
set -eu
build="$1"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

fail() { echo "package_test: $*" >&2; exit 1; }
# The checks below read the English messages, whatever the caller's locale.
export LC_ALL=C

# cmake --install (what make install PREFIX=... runs): the binary and the
# manual page under the prefix.
cmake --install "$build" --prefix "$work/prefix" >"$work/install.log" 2>&1 ||
  { cat "$work/install.log"; fail "cmake --install failed"; }
[ -x "$work/prefix/bin/tochki" ] || fail "no bin/tochki under the install prefix"
[ -f "$work/prefix/share/man/man1/tochki.1.gz" ] || fail "no share/man/man1/tochki.1.gz under the prefix"
[ -f "$work/prefix/share/man/ru/man1/tochki.1.gz" ] ||
  fail "no share/man/ru/man1/tochki.1.gz under the prefix"
[ -f "$work/prefix/share/locale/ru/LC_MESSAGES/tochki.mo" ] ||
  fail "no share/locale/ru/LC_MESSAGES/tochki.mo under the prefix"

cpack --config "$build/CPackConfig.cmake" -G DEB -B "$work/out" >"$work/cpack.log" 2>&1 ||
  { cat "$work/cpack.log"; fail "cpack failed"; }
deb="$(ls "$work"/out/tochki_*.deb)"

dpkg-deb -c "$deb" >"$work/contents"
grep -q ' ./usr/bin/tochki$' "$work/contents" || fail "no /usr/bin/tochki in the package"
grep -q ' ./usr/share/man/man1/tochki.1.gz$' "$work/contents" || fail "no manual page in the package"
grep -q ' ./usr/share/man/ru/man1/tochki.1.gz$' "$work/contents" ||
  fail "no Russian manual page in the package"
grep -q ' ./usr/share/locale/ru/LC_MESSAGES/tochki.mo$' "$work/contents" ||
  fail "no Russian messages in the package"

depends="$(dpkg-deb -f "$deb" Depends)"
echo "Depends: $depends"
echo "$depends" | grep -q "libc6" || fail "Depends lacks libc6"
# Run-time libraries only: nothing of the build or test tool chain.
if echo "$depends" | grep -Eq 'gtest|gmock|benchmark|mpfr|gmp|vterm|faketime|-dev'; then
  fail "Depends names a build or test package"
fi

dpkg-deb -x "$deb" "$work/root"
# Every shared library the installed binary needs comes from a package that
# Depends names (libstdc++6 too, should the C++ run-time be linked shared).
# The loader (no "=>" in the list of ldd) comes with libc6, checked above.
ldd "$work/root/usr/bin/tochki" | awk '$2 == "=>" && $3 ~ /^\// { print $3 }' >"$work/libs"
while read -r path; do
  owner="$(dpkg -S "$path" 2>/dev/null || dpkg -S "$(realpath "$path")" 2>/dev/null ||
    dpkg -S "${path#/usr}" 2>/dev/null || true)"
  owner="$(echo "$owner" | head -n 1 | cut -d: -f1)"
  [ -n "$owner" ] || fail "no installed package holds $path"
  echo "$depends" | grep -q "$owner" || fail "$path comes from $owner, which Depends lacks"
done <"$work/libs"
version="$("$work/root/usr/bin/tochki" --version)"
echo "$version" | grep -q "^tochki [0-9]" || fail "--version printed '$version'"
"$work/root/usr/bin/tochki" --help | grep -q "Usage" || fail "--help printed no usage"
# The installed binary finds the messages installed beside it.
LC_ALL=ru_RU.UTF-8 "$work/root/usr/bin/tochki" --help | grep -q "^Использование: tochki" ||
  fail "--help under LC_ALL=ru_RU.UTF-8 printed no Russian usage"
# With no controlling terminal (a new session) the installed binary gets as
# far as opening the terminal and refuses with exit code 1.
rc=0
TERM=xterm setsid -w "$work/root/usr/bin/tochki" </dev/null >/dev/null 2>"$work/notty" || rc=$?
[ "$rc" -eq 1 ] && grep -q /dev/tty "$work/notty" ||
  fail "without a terminal: exit code $rc, '$(cat "$work/notty")'"
zcat "$work/root/usr/share/man/man1/tochki.1.gz" | mandoc -T lint -W warning ||
  fail "manual page has lint warnings"
zcat "$work/root/usr/share/man/man1/tochki.1.gz" | groff -k -ww -man -Tutf8 >/dev/null 2>"$work/groff.log"
[ ! -s "$work/groff.log" ] || { cat "$work/groff.log"; fail "manual page has groff warnings"; }
echo "package_test: ok ($deb)"
