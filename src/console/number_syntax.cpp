// SPDX-FileCopyrightText: 2026 The tochki developers
// SPDX-License-Identifier: MIT
#include "console/number_syntax.h"

#include <cstddef>
#include <optional>

#include "base/digits.h"
#include "real/read_decimal.h"

namespace tochki {
namespace {

// Exponent range of a real token, and the range of k = exponent - digits
// after the point.
constexpr int kMaxExponent = 63;
constexpr int kMinScale = -74;
constexpr int kMaxScale = 38;

// The optional sign "+" or "-" at the start: whether it is "-", and `i`
// past it.
bool TakeSign(std::string_view t, size_t& i) {
  i = 0;
  if (t.empty() || (t[0] != '+' && t[0] != '-')) return false;
  i = 1;
  return t[0] == '-';
}

}  // namespace

ParsedInt ParseInt(std::string_view t) {
  size_t i = 0;
  const bool neg = TakeSign(t, i);
  if (i == t.size()) return {};
  // Decimal digits, or "$" and hexadecimal ones, where no digit may push
  // bits out of 32.
  const bool hex = t[i] == '$';
  const std::optional<uint32_t> v = ParseUnsigned32(t.substr(hex ? i + 1 : i), hex ? 16 : 10);
  // A decimal value must keep the sign written, so at most 2^31 - 1, or 2^31
  // for "-". (A reader that refuses a digit after 268435456 or more refuses
  // the same tokens: every one of them ends above 2^31.) Hexadecimal takes
  // the 32 bits as a signed number, negated for "-" (wrapping at -2^31).
  if (!v || (!hex && *v > (neg ? 0x80000000u : 0x7FFFFFFFu))) return {};
  return {true, static_cast<int32_t>(neg ? 0u - *v : *v)};
}

ParsedReal ParseReal(std::string_view t) {
  size_t i = 0;
  const bool neg = TakeSign(t, i);
  const Mantissa m = ReadMantissa(t.substr(i));
  // After the sign there must be a digit or a point.
  if (m.length == 0) return {};
  i += m.length;

  int exponent = 0;
  if (i < t.size()) {
    if (t[i] != 'E' && t[i] != 'e') return {};
    ParsedInt e = ParseInt(t.substr(i + 1));
    if (!e.ok || e.value < -kMaxExponent || e.value > kMaxExponent) return {};
    exponent = e.value;
  }
  // Only 63 + 74 digits after the point can leave k in range.
  if (m.after_point > static_cast<size_t>(kMaxExponent - kMinScale)) return {};
  const int k = exponent - static_cast<int>(m.after_point);
  if (k < kMinScale || k > kMaxScale) return {};

  const RoundedReal r = MantissaToReal(m, exponent);
  if (r.overflow) return {};
  return {true, neg ? -r.value : r.value};
}

}  // namespace tochki
