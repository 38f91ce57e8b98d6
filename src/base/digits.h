// SPDX-FileCopyrightText: 2026 The tochki developers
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
//   ParseUnsigned32(digits, base)   the digits (base 10 or 16, no sign, at
//                                   least one) as a 32-bit unsigned number;
//                                   none for any other byte or a value
//                                   above 2^32 - 1
//   ParseSeed(text)                 a seed as --seed and the web page's
//                                   ?seed= take it: decimal 0..4294967295,
//                                   or 0x (0X) and hexadecimal digits;
//                                   nothing else, no sign, no blanks
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace tochki {

// "00" to "99": PutDecimal writes two digits at a time, which halves the
// divisions (the pictures and the files write tens of thousands of numbers).
inline constexpr char kDigitPairs[] =
    "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
    "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
    "8081828384858687888990919293949596979899";

constexpr char* PutDecimal(uint64_t v, int min_digits, char* end) {
  char* p = end;
  while (v > UINT32_MAX) {
    const uint64_t pair = v % 100 * 2;
    v /= 100;
    p -= 2;
    p[0] = kDigitPairs[pair];
    p[1] = kDigitPairs[pair + 1];
  }
  // The rest in 32 bits, whose divisions by 100 cost less than 64-bit ones.
  auto w = static_cast<uint32_t>(v);
  while (w >= 100) {
    const uint32_t pair = w % 100 * 2;
    w /= 100;
    p -= 2;
    p[0] = kDigitPairs[pair];
    p[1] = kDigitPairs[pair + 1];
  }
  v = w;
  if (v >= 10) {
    p -= 2;
    p[0] = kDigitPairs[v * 2];
    p[1] = kDigitPairs[v * 2 + 1];
  } else {
    *--p = static_cast<char>('0' + v);
  }
  while (end - p < min_digits) *--p = '0';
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

constexpr std::optional<uint32_t> ParseUnsigned32(std::string_view digits, unsigned base) {
  if (digits.empty()) return std::nullopt;
  uint64_t v = 0;
  for (char c : digits) {
    const int d = base == 16 ? HexValue(c) : DecimalValue(c);
    if (d < 0) return std::nullopt;
    v = v * base + static_cast<unsigned>(d);
    if (v > UINT32_MAX) return std::nullopt;
  }
  return static_cast<uint32_t>(v);
}

constexpr std::optional<uint32_t> ParseSeed(std::string_view text) {
  if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
    return ParseUnsigned32(text.substr(2), 16);
  }
  return ParseUnsigned32(text, 10);
}

}  // namespace tochki
