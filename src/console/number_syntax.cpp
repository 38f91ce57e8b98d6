// SPDX-License-Identifier: MIT
#include "console/number_syntax.h"

#include <cstddef>

#include "real/decimal.h"

namespace tochki {
namespace {

constexpr bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

constexpr int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// The mantissa digits read so far: D as an integer and the count after the
// point. D only grows, so once it passes kTooBig the token cannot be valid.
constexpr u128 kTooBig = u128{1} << 127;

// Exponent range of a real token, and the range of k = exponent - digits
// after the point.
constexpr int kMaxExponent = 63;
constexpr int kMinScale = -74;
constexpr int kMaxScale = 38;

}  // namespace

ParsedInt ParseInt(std::string_view t) {
  size_t i = 0;
  bool neg = false;
  if (i < t.size() && (t[i] == '+' || t[i] == '-')) neg = t[i++] == '-';
  if (i == t.size()) return {};
  uint32_t v = 0;
  if (t[i] == '$') {
    if (++i == t.size()) return {};
    for (; i < t.size(); ++i) {
      int h = HexValue(t[i]);
      if (h < 0 || v >= 0x10000000u) return {};
      v = v * 16 + static_cast<uint32_t>(h);
    }
    // The 32 bits as a signed number, negated for "-" (wrapping at -2^31).
    return {true, static_cast<int32_t>(neg ? 0u - v : v)};
  }
  for (; i < t.size(); ++i) {
    if (!IsDigit(t[i]) || v >= 268435456u) return {};
    v = v * 10 + static_cast<uint32_t>(t[i] - '0');
  }
  // The value must keep the sign written: at most 2^31 - 1, or 2^31 for "-".
  if (v > (neg ? 0x80000000u : 0x7FFFFFFFu)) return {};
  return {true, static_cast<int32_t>(neg ? 0u - v : v)};
}

ParsedReal ParseReal(std::string_view t) {
  size_t i = 0, n = t.size();
  bool neg = false;
  if (i < n && (t[i] == '+' || t[i] == '-')) neg = t[i++] == '-';
  if (i == n || !(IsDigit(t[i]) || t[i] == '.')) return {};

  // Digits go into a 64-bit accumulator while they surely fit, then into
  // 128 bits; a D beyond 2^127 is out of the Real range whatever follows.
  uint64_t d64 = 0;
  u128 d = 0;
  bool wide = false;
  size_t after_point = 0;
  bool point = false;
  for (; i < n; ++i) {
    char c = t[i];
    if (IsDigit(c)) {
      unsigned digit = static_cast<unsigned>(c - '0');
      if (!wide) {
        if (d64 <= 1844674407370955160u) {
          d64 = d64 * 10 + digit;
        } else {
          wide = true;
          d = static_cast<u128>(d64) * 10 + digit;
        }
      } else {
        if (d >= kTooBig / 10) return {};
        d = d * 10 + digit;
      }
      if (point) ++after_point;
    } else if (c == '.' && !point) {
      point = true;
    } else {
      break;
    }
  }
  if (!wide) d = d64;

  int exponent = 0;
  if (i < n) {
    if (t[i] != 'E' && t[i] != 'e') return {};
    ParsedInt e = ParseInt(t.substr(i + 1));
    if (!e.ok || e.value < -kMaxExponent || e.value > kMaxExponent) return {};
    exponent = e.value;
  }
  // Only 63 + 74 digits after the point can leave k in range.
  if (after_point > static_cast<size_t>(kMaxExponent - kMinScale)) return {};
  int k = exponent - static_cast<int>(after_point);
  if (k < kMinScale || k > kMaxScale) return {};

  if (wide && DecimalToReal(d, 0).overflow) return {};
  RoundedReal r = DecimalToReal(d, k);
  if (r.overflow) return {};
  return {true, neg ? -r.value : r.value};
}

}  // namespace tochki
