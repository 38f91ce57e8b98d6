// The out-of-line part of Real: conversions and the stop of a failed step.
#include "real/real.h"

#include <bit>
#include <cstring>

#include "console/stop.h"

namespace tochki {

namespace real_detail {
void Stop(int error, const Site& site) {
  RuntimeStop(error, site);
}
}  // namespace real_detail

Real Real::FromBytes(const std::array<uint8_t, 6>& bytes) {
  if (bytes[0] == 0) return Real();
  uint64_t bits = 0;  // the fraction in bits 0..38, the sign in bit 39
  for (int k = 5; k >= 1; --k) bits = (bits << 8) | bytes[k];
  return FromParts((bits >> 39) != 0, bytes[0], (bits & (kHidden - 1)) | kHidden);
}

std::array<uint8_t, 6> Real::ToBytes() const {
  std::array<uint8_t, 6> bytes{};
  if (IsZero()) return bytes;
  const uint64_t bits = (sig_ & (kHidden - 1)) | (neg_ ? kHidden : 0);
  bytes[0] = exp_;
  for (int k = 1; k <= 5; ++k) bytes[k] = static_cast<uint8_t>(bits >> (8 * (k - 1)));
  return bytes;
}

Real Real::FromUint(uint64_t v) {
  // At most 2^64: far inside the range, so the stop can never happen.
  return RoundClassify(false, 0, v).value;
}

Real Real::FromInt(int64_t v) {
  const uint64_t mag = v < 0 ? 0 - static_cast<uint64_t>(v) : static_cast<uint64_t>(v);
  return RoundClassify(v < 0, 0, mag).value;
}

double Real::ToDouble() const {
  if (IsZero()) return 0.0;
  // A normal double: the leading bit's exponent is exp_ - 129, in -128..126.
  const uint64_t bits = (uint64_t{neg_} << 63) |
                        (static_cast<uint64_t>(exp_ - kBias + 1023) << 52) |
                        ((sig_ << 13) & ((uint64_t{1} << 52) - 1));
  return std::bit_cast<double>(bits);
}

Real Real::FromDouble(double d, const Site& site) {
  const uint64_t bits = std::bit_cast<uint64_t>(d);
  const bool negative = (bits >> 63) != 0;
  const int field = static_cast<int>((bits >> 52) & 0x7FF);
  uint64_t frac = bits & ((uint64_t{1} << 52) - 1);
  if (field == 0x7FF) {
    // An infinity is beyond the range; a NaN is no number at all.
    real_detail::Stop(frac == 0 ? 205 : 207, site);
  }
  int exp2 = field - 1075;
  if (field == 0) {
    exp2 = -1074;  // subnormal (or zero): far below the smallest Real
  } else {
    frac |= uint64_t{1} << 52;
  }
  return RoundPack(negative, exp2, frac, site);
}

}  // namespace tochki
