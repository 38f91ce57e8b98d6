#!/bin/sh
# SPDX-FileCopyrightText: 2026 The tochki developers
# SPDX-License-Identifier: MIT
#
# The README's captured --plot picture is what its command prints today.
#
#   plot_in_readme.sh BINARY SOURCE_DIR
set -eu
binary="$1"
source_dir="$2"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

# The text block after the marker line.
awk '/^<!-- the output of the command above; tests\/export\/plot_in_readme.sh checks it -->$/ { mark = 1; next }
     mark == 1 && /^```text$/ { mark = 2; next }
     mark == 2 && /^```$/ { exit }
     mark == 2 { print }' "$source_dir/README.md" >"$work/readme.txt"
if [ ! -s "$work/readme.txt" ]; then
  echo "README.md: no captured picture after the marker" >&2
  exit 1
fi
printf '0\n0\n0.25\n1\n1000\n2\n' | env -u NO_COLOR -u COLUMNS "$binary" --batch --seed 944639010 --plot >"$work/now.txt"
if ! cmp -s "$work/readme.txt" "$work/now.txt"; then
  echo "README.md's picture is not what its command prints now:" >&2
  diff "$work/readme.txt" "$work/now.txt" >&2 || true
  echo "print it again with:" >&2
  printf '%s\n' "  printf '0\\n0\\n0.25\\n1\\n1000\\n2\\n' | build/tochki --batch --seed 944639010 --plot" >&2
  exit 1
fi
