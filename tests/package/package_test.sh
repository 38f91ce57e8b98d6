#!/bin/sh
# SPDX-FileCopyrightText: 2026 The tochki developers
# SPDX-License-Identifier: MIT
# Installs from the build directory given as $1 into a scratch prefix, as
# `make install PREFIX=...` does, and runs the installed binary and manual
# page from there. (The Debian package has tests/package/distribution_test.sh.)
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

bin="$work/prefix/bin/tochki"
version="$("$bin" --version)"
echo "$version" | grep -q "^tochki [0-9]" || fail "--version printed '$version'"
"$bin" --help | grep -q "Usage" || fail "--help printed no usage"
# The installed binary finds the messages installed beside it.
LC_ALL=ru_RU.UTF-8 "$bin" --help | grep -q "^Использование: tochki" ||
  fail "--help under LC_ALL=ru_RU.UTF-8 printed no Russian usage"
# With no controlling terminal (a new session) the installed binary gets as
# far as opening the terminal and refuses with exit code 1.
rc=0
TERM=xterm setsid -w "$bin" </dev/null >/dev/null 2>"$work/notty" || rc=$?
[ "$rc" -eq 1 ] && grep -q /dev/tty "$work/notty" ||
  fail "without a terminal: exit code $rc, '$(cat "$work/notty")'"
zcat "$work/prefix/share/man/man1/tochki.1.gz" | mandoc -T lint -W warning ||
  fail "manual page has lint warnings"
zcat "$work/prefix/share/man/man1/tochki.1.gz" | groff -k -ww -man -Tutf8 >/dev/null 2>"$work/groff.log"
[ ! -s "$work/groff.log" ] || { cat "$work/groff.log"; fail "manual page has groff warnings"; }
echo "package_test: ok ($work/prefix)"
