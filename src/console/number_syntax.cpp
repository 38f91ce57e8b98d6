// SPDX-FileCopyrightText: 2026 The tochki developers
// SPDX-License-Identifier: MIT
#include "console/number_syntax.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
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

// The integer syntax alone, for the count and for a real's exponent.
ParsedInt ReadInteger(std::string_view t) {
  size_t i = 0;
  const bool neg = TakeSign(t, i);
  if (i == t.size()) return {};
  // Decimal digits, or "$" and hexadecimal ones, where no digit may push
  // bits out of 32.
  const bool hex = t[i] == '$';
  const std::string_view digits = t.substr(hex ? i + 1 : i);
  const std::optional<uint32_t> v = ParseUnsigned32(digits, hex ? 16 : 10);
  if (!v) {
    // Refused for its digits' value, or for a byte that is not a digit.
    const bool all_digits =
        !digits.empty() && std::all_of(digits.begin(), digits.end(), [hex](char c) {
          return (hex ? HexValue(c) : DecimalValue(c)) >= 0;
        });
    return {0, all_digits ? NumberFault::kOutOfRange : NumberFault::kNotANumber};
  }
  // A decimal value must keep the sign written, so at most 2^31 - 1, or 2^31
  // for "-". (A reader that refuses a digit after 268435456 or more refuses
  // the same tokens: every one of them ends above 2^31.) Hexadecimal takes
  // the 32 bits as a signed number, negated for "-" (wrapping at -2^31).
  if (!hex && *v > (neg ? 0x80000000u : 0x7FFFFFFFu)) return {0, NumberFault::kOutOfRange};
  return {static_cast<int32_t>(neg ? 0u - *v : *v), NumberFault::kNone};
}

// The scale k outside its range: above it, the value is beyond the largest
// Real unless it is 0 (then only the exponent is too large); below it, more
// than 74 places after the point are too long a number, and fewer leave the
// exponent too small.
NumberFault ScaleFault(const Mantissa& m, int64_t k) {
  if (k > kMaxScale) {
    return m.digits != 0 || m.too_big ? NumberFault::kOutOfRange : NumberFault::kExponentOutOfRange;
  }
  return m.after_point > static_cast<size_t>(-kMinScale) ? NumberFault::kTooLong
                                                         : NumberFault::kExponentOutOfRange;
}

}  // namespace

ParsedInt ParseInt(std::string_view t) {
  ParsedInt r = ReadInteger(t);
  // Not in the integer syntax, but in the real one: a fraction or an
  // exponent where a whole number was asked for.
  if (r.fault == NumberFault::kNotANumber && ParseReal(t).fault != NumberFault::kNotANumber)
    r.fault = NumberFault::kNotAWholeNumber;
  return r;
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
    const ParsedInt e = ReadInteger(t.substr(i + 1));
    if (e.fault == NumberFault::kNotANumber) return {};
    if (!e.Ok() || e.value < -kMaxExponent || e.value > kMaxExponent)
      return {Real(), NumberFault::kExponentOutOfRange};
    exponent = e.value;
  }
  const int64_t k =
      int64_t{exponent} - static_cast<int64_t>(std::min<size_t>(m.after_point, INT32_MAX));
  if (k < kMinScale || k > kMaxScale) return {Real(), ScaleFault(m, k)};

  const RoundedReal r = MantissaToReal(m, exponent);
  // With k < 0 only the digits themselves can be beyond the largest Real
  // (the scale brings the value down): too many digits, not too large.
  if (r.overflow) return {Real(), k < 0 ? NumberFault::kTooLong : NumberFault::kOutOfRange};
  return {neg ? -r.value : r.value, NumberFault::kNone};
}

}  // namespace tochki
