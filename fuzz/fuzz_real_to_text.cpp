// SPDX-FileCopyrightText: 2026 The tochki developers
// SPDX-License-Identifier: MIT
// RealToText against an exact reference. A Real is a dyadic rational, so
// its magnitude is scaled exactly (GMP rationals) and rounded half up at the
// last place shown: the last decimal, or the 11th significant digit when
// that comes first. The text is then fixed notation with `decimals` digits
// after the point, "-" for every negative value, right-aligned in width.
//
// Input: 6 bytes of a Real pattern, then a byte choosing decimals (0..12)
// and a byte choosing the width (0..60); missing bytes count as 0.
#include <gmp.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

#include "fuzz_check.h"
#include "real/fixed_text.h"
#include "real/real.h"

namespace {

using tochki::Real;

// The value of the 6-byte pattern, read from the bytes here: byte 0 the
// biased exponent (0: the value 0), bytes 1..5 the fraction little-endian
// with the sign in the top bit of byte 5, the leading bit hidden.
struct Pattern {
  bool zero = true;
  bool negative = false;
  mpq_t magnitude;
};

void ReadPattern(const std::array<uint8_t, 6>& b, Pattern& p) {
  mpq_set_ui(p.magnitude, 0, 1);
  p.zero = b[0] == 0;
  p.negative = false;
  if (p.zero) return;
  p.negative = (b[5] & 0x80) != 0;
  uint64_t fraction = 0;
  for (int i = 5; i >= 1; --i) fraction = fraction << 8 | b[static_cast<size_t>(i)];
  fraction &= (uint64_t{1} << 39) - 1;
  uint64_t sig = (uint64_t{1} << 39) | fraction;
  int e2 = b[0] - 129 - 39;  // |value| = sig * 2^e2
  mpz_t num, den;
  mpz_init_set_ui(num, sig);
  mpz_init_set_ui(den, 1);
  if (e2 >= 0) {
    mpz_mul_2exp(num, num, static_cast<mp_bitcnt_t>(e2));
  } else {
    mpz_mul_2exp(den, den, static_cast<mp_bitcnt_t>(-e2));
  }
  mpq_set_num(p.magnitude, num);
  mpq_set_den(p.magnitude, den);
  mpq_canonicalize(p.magnitude);
  mpz_clear(num);
  mpz_clear(den);
}

// 10^q as a rational.
void Pow10(mpq_t r, int q) {
  mpz_t p;
  mpz_init(p);
  mpz_ui_pow_ui(p, 10, static_cast<unsigned long>(q < 0 ? -q : q));
  if (q >= 0) {
    mpq_set_z(r, p);
  } else {
    mpq_set_ui(r, 1, 1);
    mpq_set_den(r, p);
  }
  mpz_clear(p);
}

std::string Expected(const Pattern& p, int width, int decimals) {
  int dd = std::min(decimals, 11);
  // total = the rounded magnitude in units of 10^-dd.
  mpz_t total;
  mpz_init_set_ui(total, 0);
  if (!p.zero) {
    mpq_t t;
    mpq_init(t);
    // E with 10^E <= |v| < 10^(E+1).
    int e = -40;  // the smallest Real, 2^-128, is above 10^-39
    for (;;) {
      Pow10(t, e + 1);
      if (mpq_cmp(p.magnitude, t) < 0) break;
      ++e;
    }
    int place = std::max(-dd, e - 10);
    // floor(|v| / 10^place + 1/2)
    Pow10(t, -place);
    mpq_mul(t, t, p.magnitude);
    mpq_t half;
    mpq_init(half);
    mpq_set_ui(half, 1, 2);
    mpq_add(t, t, half);
    mpq_clear(half);
    mpz_fdiv_q(total, mpq_numref(t), mpq_denref(t));
    mpq_clear(t);
    mpz_t scale;
    mpz_init(scale);
    mpz_ui_pow_ui(scale, 10, static_cast<unsigned long>(place + dd));
    mpz_mul(total, total, scale);
    mpz_clear(scale);
  }
  char* raw = mpz_get_str(nullptr, 10, total);
  std::string digits(raw);
  free(raw);
  mpz_clear(total);
  if (digits.size() < static_cast<size_t>(dd) + 1)
    digits.insert(0, static_cast<size_t>(dd) + 1 - digits.size(), '0');
  std::string text = p.negative ? "-" : "";
  text += digits.substr(0, digits.size() - static_cast<size_t>(dd));
  if (dd > 0) {
    text += '.';
    text += digits.substr(digits.size() - static_cast<size_t>(dd));
  }
  if (text.size() < static_cast<size_t>(width))
    text.insert(0, static_cast<size_t>(width) - text.size(), ' ');
  return text;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::array<uint8_t, 8> in{};
  std::copy(data, data + std::min(size, in.size()), in.begin());
  std::array<uint8_t, 6> bytes;
  std::copy(in.begin(), in.begin() + 6, bytes.begin());
  int decimals = in[6] % 13;
  int width = in[7] % 61;

  Pattern p;
  mpq_init(p.magnitude);
  ReadPattern(bytes, p);
  std::string want = Expected(p, width, decimals);
  mpq_clear(p.magnitude);

  Real value = Real::FromBytes(bytes);
  std::string got(tochki::RealToText(value, width, decimals).View());
  if (got != want) {
    char what[64];
    std::snprintf(what, sizeof what, "RealToText(width %d, decimals %d)", width, decimals);
    tochki::fuzz::Fail(what, std::string_view(reinterpret_cast<const char*>(in.data()), in.size()),
                       "\"" + want + "\"", "\"" + got + "\"");
  }
  return 0;
}
