#!/bin/sh
# SPDX-FileCopyrightText: 2026 The tochki developers
# SPDX-License-Identifier: MIT
# The manual pages of the source tree given as $1, English and Russian:
# groff and mandoc find nothing to warn about, and man renders each under a
# UTF-8 locale with its sections in the usual order.
set -eu
src="$1"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

fail() { echo "manual_pages_test: $*" >&2; exit 1; }

# page, locale, then its section headings in the order they must come
check() {
  page="$src/man/$1"
  loc="$2"
  shift 2
  groff -k -ww -man -Tutf8 -z "$page" 2>"$work/groff.log" || fail "$page: groff failed"
  [ ! -s "$work/groff.log" ] || { cat "$work/groff.log"; fail "$page: groff warnings"; }
  mandoc -T lint -W warning "$page" || fail "$page: mandoc warnings"
  LC_ALL="$loc" MANWIDTH=80 man -l "$page" >"$work/out" 2>"$work/man.log" ||
    { cat "$work/man.log"; fail "$page: man -l failed under $loc"; }
  [ ! -s "$work/man.log" ] || { cat "$work/man.log"; fail "$page: man -l warnings under $loc"; }
  # The dialogue's Russian texts come out as themselves.
  grep -q "Введите исходные данные:" "$work/out" || fail "$page: the dialogue's heading is not rendered"
  grep -E '^[^ ]' "$work/out" | sed '1d;$d' >"$work/headings"
  printf '%s\n' "$@" >"$work/want"
  diff -u "$work/want" "$work/headings" || fail "$page: sections not in the expected order"
}

check tochki.1 C.UTF-8 NAME SYNOPSIS DESCRIPTION OPTIONS "EXIT STATUS" ENVIRONMENT FILES \
  EXAMPLES COPYRIGHT "SEE ALSO"
check ru/tochki.1 ru_RU.UTF-8 ИМЯ ОБЗОР ОПИСАНИЕ ПАРАМЕТРЫ "КОД ЗАВЕРШЕНИЯ" ОКРУЖЕНИЕ ФАЙЛЫ \
  ПРИМЕРЫ "АВТОРСКИЕ ПРАВА" "СМОТРИТЕ ТАКЖЕ"
echo "manual_pages_test: ok"
