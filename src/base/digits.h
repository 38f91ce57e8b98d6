// SPDX-License-Identifier: MIT
// Decimal and hexadecimal digits, written into a caller's buffer and read
// from a character: the one writer and the one reader every layer uses.
//
//   PutDecimal(v, min_digits, end)  the decimal digits of v, at least
//                                   min_digits of them (leading zeros),
//                                   ending just before `end`; returns where
//                                   they start
//   HexDigit(v)                     the digit 0..9, A..F of v's low 4 bits
//   DecimalValue(c), HexValue(c)    a digit's value, -1 for any other
//                                   character (hex: either case)
#pragma once

#include <cstdint>

namespace tochki {

constexpr char* PutDecimal(uint64_t v, int min_digits, char* end) {
  char* p = end;
  do {
    *--p = static_cast<char>('0' + v % 10);
    v /= 10;
    --min_digits;
  } while (v != 0 || min_digits > 0);
  return p;
}

constexpr char HexDigit(unsigned v) {
  return "0123456789ABCDEF"[v & 15];
}

constexpr int DecimalValue(char c) {
  return c >= '0' && c <= '9' ? c - '0' : -1;
}

constexpr int HexValue(char c) {
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return DecimalValue(c);
}

}  // namespace tochki
