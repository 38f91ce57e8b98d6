#!/bin/sh
# SPDX-License-Identifier: MIT
# The Debian package as `make package` builds it (scripts/build-package):
# built twice from this tree, in two scratch directories, under different
# umasks and time zones, the two packages must be byte for byte the same,
# with every file dated SOURCE_DATE_EPOCH. The package carries the
# documentation a distribution asks for (the copyright file in the
# machine-readable format, the changelog whose newest entry is the package's
# version), its binary is hardened and stripped, and lintian --pedantic finds
# no error and no warning in it (nor a missing hardening flag or an unneeded
# section, which it reports as information).
#
#   tests/package/distribution_test.sh
set -eu
root="$(cd "$(dirname "$0")/../.." && pwd)"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
fail() { echo "distribution_test: $*" >&2; exit 1; }
export LC_ALL=C

epoch="${SOURCE_DATE_EPOCH:-$(git -C "$root" log -1 --format=%ct)}"
build() { # build DIR: the package, its log kept beside it
  "$root/scripts/build-package" "$1" >"$1.log" 2>&1 || { cat "$1.log"; fail "build-package $1 failed"; }
  tail -n 1 "$1.log"
}
mkdir -p "$work/a" "$work/elsewhere/b"
first="$(umask 022 && TZ=UTC build "$work/a")"
second="$(umask 002 && TZ=Asia/Tokyo build "$work/elsewhere/b")"
if ! cmp "$first" "$second"; then
  for deb in "$first" "$second"; do
    dpkg-deb --fsys-tarfile "$deb" | tar -tv --full-time >"$deb.list"
    dpkg-deb -e "$deb" "$deb.control"
  done
  diff "$first.list" "$second.list" || true
  diff -r "$first.control" "$second.control" || true
  fail "two builds of the same tree gave different packages"
fi
echo "distribution_test: two builds give the same package ($(wc -c <"$first") bytes)"

# Every entry dated SOURCE_DATE_EPOCH (the last commit's time).
stamp="$(TZ=UTC date -d "@$epoch" '+%F %T')"
dpkg-deb --fsys-tarfile "$first" | TZ=UTC tar -tv --full-time >"$work/list"
if grep -v " $stamp " "$work/list"; then fail "entries above not dated $stamp"; fi

# The documentation.
doc="./usr/share/doc/tochki"
dpkg-deb -x "$first" "$work/root"
copyright="$work/root/$doc/copyright"
[ -f "$copyright" ] || fail "no $doc/copyright"
head -n 1 "$copyright" | grep -qx 'Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' ||
  fail "copyright is not in the machine-readable format"
grep -qx 'Copyright: 2026 The tochki developers' "$copyright" || fail "copyright names no copyright holder"
grep -q '^ Permission is hereby granted, free of charge' "$copyright" || fail "copyright lacks the licence text"
[ -f "$work/root/$doc/changelog.gz" ] || fail "no $doc/changelog.gz"
zcat "$work/root/$doc/changelog.gz" >"$work/changelog"
cmp -s "$work/changelog" "$root/changelog" || fail "changelog.gz is not the changelog of the tree"
newest="$(dpkg-parsechangelog -l "$work/changelog" -S Version)"
version="$(dpkg-deb -f "$first" Version)"
[ "$newest" = "$version" ] || fail "newest changelog entry is $newest, the package $version"

# Hardened (PIE, full RELRO, stack protector) and stripped.
bin="$work/root/usr/bin/tochki"
readelf -h "$bin" | grep -q 'Type: *DYN' || fail "the binary is not position-independent"
readelf -d "$bin" | grep -q 'BIND_NOW' || fail "the binary is not linked with -z now"
readelf -lW "$bin" | grep -q 'GNU_RELRO' || fail "the binary has no RELRO segment"
nm -D "$bin" | grep -q '__stack_chk_fail' || fail "the binary has no stack protector"
if readelf -SW "$bin" | grep -E ' \.(symtab|debug_[a-z]+|comment) '; then
  fail "the binary keeps the sections above"
fi

if ! command -v lintian >/dev/null; then
  echo "distribution_test: lintian is not installed (scripts/install-deps test installs it); not run"
  exit 0
fi
lintian --pedantic --info --tag-display-limit 0 "$first" >"$work/lintian" 2>"$work/lintian.err" ||
  { cat "$work/lintian" "$work/lintian.err"; fail "lintian failed"; }
cat "$work/lintian"
if grep -E '^[EW]: |^I: [^ ]+ (hardening-|binary-has-unneeded-section|unstripped-)' "$work/lintian" >/dev/null; then
  fail "lintian's errors, warnings or hardening findings above"
fi
echo "distribution_test: lintian --pedantic: no error, no warning ($(wc -l <"$work/lintian") other tags)"
