#!/bin/sh
# SPDX-FileCopyrightText: 2026 The tochki developers
# SPDX-License-Identifier: MIT
#
# The picture as the program writes it: a batch run with --csv and --svg
# gives a picture whose legend counts each verdict as often as the CSV of
# the same run lists it, and the README's picture, docs/tochki.svg, is what
# the command the README documents makes today.
#
#   picture_from_the_program.sh BINARY SOURCE_DIR
set -eu
binary="$1"
source_dir="$2"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
fail=0

# The legend's count of verdict $1 in the picture $2.
legend_count() {
  grep -A3 "<g class=\"legend-$1\">" "$2" | sed -n 's/.*class="count"[^>]*>\([0-9]*\)<.*/\1/p'
}

for answers in '0 0 0.25 1 1000 3' '5 -10 0.4 2 300 1' '1 2 0 0 20 2' '0 0 0.25 1 0 3'; do
  printf '%s\n' $answers | "$binary" --batch --seed 944639010 \
    --csv "$work/run.csv" --svg "$work/run.svg" >/dev/null
  for verdict in 0 1 2; do
    in_csv="$(awk -F, -v v="$verdict" 'NR > 1 && $4 == v { n++ } END { print n + 0 }' "$work/run.csv")"
    in_svg="$(legend_count "$verdict" "$work/run.svg")"
    if [ "$in_csv" != "$in_svg" ]; then
      echo "answers '$answers', verdict $verdict: $in_csv in the CSV, the legend says '$in_svg'" >&2
      fail=1
    fi
  done
done

# The README's command, as the README gives it.
printf '0\n0\n0.25\n1\n1000\n3\n' | "$binary" --batch --seed 944639010 --svg "$work/tochki.svg" >/dev/null
if ! cmp -s "$work/tochki.svg" "$source_dir/docs/tochki.svg"; then
  echo "docs/tochki.svg is not what the README's command makes now; make it again with:" >&2
  printf '%s\n' "  printf '0\\n0\\n0.25\\n1\\n1000\\n3\\n' | build/tochki --batch --seed 944639010 --svg docs/tochki.svg >/dev/null" >&2
  fail=1
fi
exit "$fail"
