#!/bin/sh
# SPDX-FileCopyrightText: 2026 The tochki developers
# SPDX-License-Identifier: MIT
# The Debian packages as `make package` builds them (dpkg-buildpackage in a
# copy of the tree), from three trees that hold the same files: this one, the
# release tarball of it unpacked elsewhere, and that tarball unpacked inside
# another git repository (whose commits must not leak into the package). The
# three builds run under different umasks and time zones; their .deb, their
# -dbgsym .deb, .dsc and source tarball must be byte for byte the same, every
# file dated by the newest changelog entry. The package carries the
# copyright file (the licence of LICENSE, in the machine-readable format) and
# the changelog, its binary is hardened and stripped and needs only the C
# library, the autopkgtest script passes on the unpacked package, and lintian
# --pedantic finds no error and no warning in the .changes (nor a missing
# hardening flag or an unneeded section, which it reports as information).
# What a Debian build leaves in its tree (the build folder, debhelper's
# files under debian/) is all ignored by a checkout's .gitignore, and the
# licence check passes with it there, in a checkout and in a tree that is
# not one: the check reads the source, never a build's output.
# The packages are built without their test suite, which `make test` runs
# on its own builds.
#
#   tests/package/distribution_test.sh      (JOBS: parallel jobs, default 4)
set -eu
root="$(cd "$(dirname "$0")/../.." && pwd)"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
fail() { echo "distribution_test: $*" >&2; exit 1; }
say() { echo "distribution_test: $*"; }
export LC_ALL=C.UTF-8
version="$(dpkg-parsechangelog -l "$root/debian/changelog" -SVersion)"
epoch="$(dpkg-parsechangelog -l "$root/debian/changelog" -STimestamp)"
arch="$(dpkg --print-architecture)"
files="tochki_${version}_$arch.deb tochki-dbgsym_${version}_$arch.deb tochki_$version.dsc tochki_$version.tar.xz"

# package TREE OUT: make package in TREE, its results into OUT.
package() {
  make -C "$1" package DEB_BUILD_OPTIONS=nocheck PACKAGE_BUILD="$2" JOBS="${JOBS:-4}" \
    >"$2.log" 2>&1 || { cat "$2.log"; fail "make package in $1 failed"; }
  for f in $files; do [ -f "$2/$f" ] || fail "make package in $1 made no $f"; done
}
# same A B: the packages in A and in B are the same bytes.
same() {
  for f in $files; do
    cmp -s "$1/$f" "$2/$f" && continue
    case "$f" in
      *.deb) for d in "$1" "$2"; do dpkg-deb --fsys-tarfile "$d/$f" | tar -tv --full-time >"$d/$f.list"; done
             diff "$1/$f.list" "$2/$f.list" || true ;;
    esac
    fail "$f from $1 and from $2 differ"
  done
}

# The release tarball: `make dist` in a clean checkout of this tree; the
# tree as scripts/source-tar writes it otherwise (no git, or changes not
# committed yet).
tarball="$work/tochki-$version.tar"
if command -v git >/dev/null && [ "$(git -C "$root" rev-parse --show-toplevel 2>/dev/null)" = "$root" ] &&
  [ -z "$(git -C "$root" status --porcelain)" ]; then
  git -C "$root" archive --format=tar --prefix="tochki-$version/" HEAD >"$tarball"
  say "the tarball: git archive HEAD"
else
  "$root/scripts/source-tar" "tochki-$version" >"$tarball"
  say "the tarball: scripts/source-tar (no git, or not a clean checkout)"
fi

(umask 022 && TZ=UTC package "$root" "$work/checkout")
mkdir -p "$work/elsewhere"
tar -C "$work/elsewhere" -xf "$tarball"
(umask 002 && TZ=Asia/Tokyo package "$work/elsewhere/tochki-$version" "$work/tarball")
same "$work/checkout" "$work/tarball"
say "a checkout and its tarball give the same packages ($(wc -c <"$work/checkout/tochki_${version}_$arch.deb") bytes)"
if command -v git >/dev/null; then
  other="$work/other"
  git init -q "$other"
  echo other >"$other/file"
  git -C "$other" add file
  GIT_AUTHOR_DATE=@1000000000 GIT_COMMITTER_DATE=@1000000000 git -C "$other" \
    -c user.name=other -c user.email=other@example.org commit -q -m other
  tar -C "$other" -xf "$tarball"
  (umask 027 && TZ=America/New_York package "$other/tochki-$version" "$work/inrepo")
  same "$work/checkout" "$work/inrepo"
  say "the tarball inside another repository gives the same packages"
else
  say "git is not installed: the tarball inside another repository not tried"
fi

# What the build left in its tree: the licence check there reads none of
# it, and this tree's .gitignore names every file of it (git check-ignore),
# so a build in a checkout leaves git's status and the check as they were.
built="$work/checkout/tochki-$version"
[ -n "$(ls -d "$built"/obj-* 2>/dev/null)" ] || fail "the build left no obj-* folder in $built"
if command -v reuse >/dev/null; then
  "$root/scripts/check-spdx" "$built" >"$work/spdx" 2>&1 ||
    { cat "$work/spdx"; fail "the licence check read the build's output in $built"; }
fi
if command -v git >/dev/null && [ -e "$root/.git" ]; then
  tar -tf "$tarball" | sed -n "s|^tochki-$version/||p" | grep -v '/$' | LC_ALL=C sort >"$work/source"
  (cd "$built" && find . ! -type d | sed 's|^\./||' | LC_ALL=C sort) >"$work/after"
  LC_ALL=C comm -13 "$work/source" "$work/after" >"$work/made"
  [ -s "$work/made" ] || fail "found no file the build made in $built"
  git -C "$root" check-ignore --no-index -v -n --stdin <"$work/made" | sed -n 's/^::\t//p' >"$work/seen"
  [ ! -s "$work/seen" ] || { cat "$work/seen"; fail "a Debian build leaves the files above, which .gitignore does not name"; }
  say "a Debian build leaves $(wc -l <"$work/made") files in its tree, each ignored by git and by the licence check"
fi

out="$work/checkout"
deb="$out/tochki_${version}_$arch.deb"
# Every entry dated by the newest changelog entry.
stamp="$(TZ=UTC date -d "@$epoch" '+%F %T')"
for d in "$deb" "$out/tochki-dbgsym_${version}_$arch.deb"; do
  dpkg-deb --fsys-tarfile "$d" | TZ=UTC tar -tv --full-time >"$work/list"
  if grep -v " $stamp " "$work/list"; then fail "entries above of $d not dated $stamp"; fi
done

# The documentation.
dpkg-deb -x "$deb" "$work/root"
doc="$work/root/usr/share/doc/tochki"
copyright="$doc/copyright"
[ -f "$copyright" ] || fail "no /usr/share/doc/tochki/copyright"
head -n 1 "$copyright" | grep -qx 'Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' ||
  fail "copyright is not in the machine-readable format"
# Its licence text, the paragraph of its own that begins "License: Expat",
# is LICENSE's (after its title and copyright lines).
awk 'on && /^$/ { exit } on { print } prev == "" && /^License: Expat$/ { on = 1 } { prev = $0 }' \
  "$copyright" | sed -e 's/^ //' -e 's/^\.$//' >"$work/licence"
tail -n +5 "$root/LICENSE" | cmp -s - "$work/licence" || fail "copyright's licence text is not LICENSE's"
zcat "$doc/changelog.gz" | cmp -s - "$root/debian/changelog" || fail "changelog.gz is not debian/changelog"
[ "$(dpkg-deb -f "$deb" Version)" = "$version" ] || fail "the package's version is not $version"

# Hardened (PIE, full RELRO, stack protector, fortified), stripped, its
# debugging information in the -dbgsym package under its build id.
bin="$work/root/usr/bin/tochki"
readelf -h "$bin" | grep -q 'Type: *DYN' || fail "the binary is not position-independent"
readelf -d "$bin" | grep -q 'BIND_NOW' || fail "the binary is not linked with -z now"
readelf -lW "$bin" | grep -q 'GNU_RELRO' || fail "the binary has no RELRO segment"
nm -D "$bin" | grep -q '__stack_chk_fail' || fail "the binary has no stack protector"
nm -D "$bin" | grep -q '_chk@' || fail "the binary calls no fortified function"
if readelf -SW "$bin" | grep -E ' \.(symtab|debug_[a-z]+|comment) '; then
  fail "the binary keeps the sections above"
fi
id="$(readelf -n "$bin" | sed -n 's/.*Build ID: *//p')"
dpkg-deb -c "$out/tochki-dbgsym_${version}_$arch.deb" >"$work/dbgsym"
grep -q "/usr/lib/debug/.build-id/$(echo "$id" | cut -c1-2)/$(echo "$id" | cut -c3-).debug$" "$work/dbgsym" ||
  fail "the -dbgsym package has no debugging information for build id $id"

# Run-time libraries only, each from a package that Depends names.
depends="$(dpkg-deb -f "$deb" Depends)"
echo "$depends" | grep -q "libc6" || fail "Depends ($depends) lacks libc6"
if echo "$depends" | grep -Eq 'gtest|gmock|benchmark|mpfr|gmp|vterm|faketime|-dev'; then
  fail "Depends ($depends) names a build or test package"
fi
ldd "$bin" | awk '$2 == "=>" && $3 ~ /^\// { print $3 }' >"$work/libs"
while read -r path; do
  owner="$(dpkg -S "$path" 2>/dev/null || dpkg -S "$(realpath "$path")" 2>/dev/null ||
    dpkg -S "${path#/usr}" 2>/dev/null || true)"
  owner="$(echo "$owner" | head -n 1 | cut -d: -f1)"
  [ -n "$owner" ] || fail "no installed package holds $path"
  echo "$depends" | grep -q "$owner" || fail "$path comes from $owner, which Depends ($depends) lacks"
done <"$work/libs"

# The autopkgtest script, run on the unpacked package from the source tree.
(cd "$out/tochki-$version" && AUTOPKGTEST_TMP="$work" PATH="$work/root/usr/bin:$PATH" \
  ./debian/tests/installed-binary) || fail "debian/tests/installed-binary failed on the package"

lintian --pedantic --info --tag-display-limit 0 "$out/tochki_${version}_$arch.changes" \
  >"$work/lintian" 2>"$work/lintian.err" || { cat "$work/lintian" "$work/lintian.err"; fail "lintian failed"; }
cat "$work/lintian"
if grep -E '^[EW]: |^I: [^ ]+ (hardening-|binary-has-unneeded-section|unstripped-)' "$work/lintian" >/dev/null; then
  fail "lintian's errors, warnings or hardening findings above"
fi
say "lintian --pedantic --info on the .changes: no error, no warning ($(grep -c '^[A-Z]: ' "$work/lintian") other tags)"
