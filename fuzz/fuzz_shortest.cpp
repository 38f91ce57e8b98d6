// SPDX-FileCopyrightText: 2026 The tochki developers
// SPDX-License-Identifier: MIT
// ShortestText against an exact reference in GMP rationals. A Real x is
// sig x 2^e; the decimals that read back as x are those of the interval
// from half the gap to the next Real down to half the gap to the next one
// up (a quarter unit below a power of two), ends included when sig is even
// (ties go to the even significand). The reference checks that
// - the text has the documented form (re-made here from its digits);
// - it lies in the interval, and the program's own reader takes it back;
// - no decimal with fewer significant digits lies in the interval;
// - no other decimal of as many digits in the interval is nearer to x, and
//   of two as near the one of larger magnitude is taken;
// - the general path alone gives the same text as the fast path.
//
// Input: 6 bytes of a Real pattern (byte 0 the biased exponent, bytes 1..5
// the fraction little-endian, the sign in the top bit of byte 5); missing
// bytes count as 0.
#include <gmp.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz_check.h"
#include "real/decimal.h"
#include "real/real.h"
#include "real/shortest.h"

namespace {

using tochki::Real;

// A rational that frees itself.
struct Q {
  mpq_t v;
  Q() { mpq_init(v); }
  Q(const Q&) = delete;
  Q& operator=(const Q&) = delete;
  ~Q() { mpq_clear(v); }
};

// r = m x 10^k, exactly.
void SetDecimal(mpq_t r, const mpz_t m, int k) {
  mpz_t p;
  mpz_init(p);
  mpz_ui_pow_ui(p, 10, static_cast<unsigned long>(k < 0 ? -k : k));
  mpq_set_z(r, m);
  Q scale;
  mpq_set_z(scale.v, p);
  if (k >= 0) {
    mpq_mul(r, r, scale.v);
  } else {
    mpq_div(r, r, scale.v);
  }
  mpz_clear(p);
}

// r = sig x 2^e, exactly.
void SetBinary(mpq_t r, uint64_t sig, int e) {
  mpq_set_ui(r, sig, 1);
  if (e >= 0) {
    mpq_mul_2exp(r, r, static_cast<mp_bitcnt_t>(e));
  } else {
    mpq_div_2exp(r, r, static_cast<mp_bitcnt_t>(-e));
  }
}

// The decimals that read back as |x|: lo < r < hi, or <= when closed.
struct Interval {
  Q x, lo, hi;
  bool closed = false;
  bool Holds(const mpq_t r) const {
    const int a = mpq_cmp(r, lo.v), b = mpq_cmp(r, hi.v);
    return closed ? a >= 0 && b <= 0 : a > 0 && b < 0;
  }
};

void MakeInterval(Real magnitude, Interval& in) {
  const uint64_t sig = magnitude.Significand();
  const int e = magnitude.BiasedExponent() - Real::kBias - (Real::kSigBits - 1);
  SetBinary(in.x.v, sig, e);
  Q up, down;
  SetBinary(up.v, 1, e - 1);
  SetBinary(down.v, 1, sig == Real::kHidden ? e - 2 : e - 1);
  mpq_sub(in.lo.v, in.x.v, down.v);
  mpq_add(in.hi.v, in.x.v, up.v);
  in.closed = sig % 2 == 0;
}

// E with 10^E <= r < 10^(E+1), r > 0.
int Exponent10(const mpq_t r) {
  int e = -45;
  Q p;
  mpz_t one;
  mpz_init_set_ui(one, 1);
  for (;;) {
    SetDecimal(p.v, one, e + 1);
    if (mpq_cmp(r, p.v) < 0) break;
    ++e;
  }
  mpz_clear(one);
  return e;
}

// The text as digits D (no trailing zero) x 10^k with a sign; false when it
// is not [-]digits[.digits][e[-]digits].
struct Parsed {
  bool negative = false;
  std::string digits;  // D, no leading or trailing zero
  int k = 0;
};

bool Parse(std::string_view t, Parsed& p) {
  size_t i = 0;
  if (i < t.size() && t[i] == '-') {
    p.negative = true;
    ++i;
  }
  std::string all;
  int after = 0;
  bool point = false, any = false;
  for (; i < t.size() && ((t[i] >= '0' && t[i] <= '9') || t[i] == '.'); ++i) {
    if (t[i] == '.') {
      if (point) return false;
      point = true;
    } else {
      all += t[i];
      any = true;
      if (point) ++after;
    }
  }
  if (!any) return false;
  int exponent = 0;
  if (i < t.size() && t[i] == 'e') {
    ++i;
    bool neg = false;
    if (i < t.size() && t[i] == '-') {
      neg = true;
      ++i;
    }
    if (i == t.size()) return false;
    for (; i < t.size() && t[i] >= '0' && t[i] <= '9'; ++i) exponent = exponent * 10 + (t[i] - '0');
    if (neg) exponent = -exponent;
  }
  if (i != t.size()) return false;
  size_t first = all.find_first_not_of('0');
  if (first == std::string::npos) return false;
  all.erase(0, first);
  int k = exponent - after;
  while (all.back() == '0') {
    all.pop_back();
    ++k;
  }
  p.digits = all;
  p.k = k;
  return true;
}

// The form ShortestText promises for D x 10^k: fixed notation when the
// leading digit's place is -5..14, else d.ddd and an exponent.
std::string Form(const Parsed& p) {
  const int n = static_cast<int>(p.digits.size());
  const int lead = p.k + n - 1;
  std::string s = p.negative ? "-" : "";
  if (lead < -5 || lead > 14) {
    s += p.digits[0];
    if (n > 1) s += "." + p.digits.substr(1);
    s += "e" + std::to_string(lead);
  } else if (lead < 0) {
    s += "0." + std::string(static_cast<size_t>(-lead - 1), '0') + p.digits;
  } else if (p.k >= 0) {
    s += p.digits + std::string(static_cast<size_t>(p.k), '0');
  } else {
    s += p.digits.substr(0, static_cast<size_t>(lead + 1)) + "." +
         p.digits.substr(static_cast<size_t>(lead + 1));
  }
  return s;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::array<uint8_t, 6> bytes{};
  std::copy(data, data + std::min(size, bytes.size()), bytes.begin());
  const std::string_view input(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  const Real x = Real::FromBytes(bytes);
  const std::string got = tochki::ShortestText(x);
  auto fail = [&](const char* what, const std::string& want) {
    tochki::fuzz::Fail(what, input, want, "\"" + got + "\"");
  };

  char slow[tochki::kShortestMax];
  const std::string general(slow, static_cast<size_t>(tochki::ShortestCharsOnPath(x, slow, false)));
  if (general != got) fail("fast path against the general path", "\"" + general + "\"");
  if (x.IsZero()) {
    if (got != "0") fail("zero", "\"0\"");
    return 0;
  }

  Parsed p;
  if (!Parse(got, p)) fail("not a decimal number", "[-]digits[.digits][e[-]digits]");
  if (p.negative != x.Negative()) fail("sign", x.Negative() ? "negative" : "positive");
  if (Form(p) != got) fail("form", "\"" + Form(p) + "\"");

  const Real magnitude = x.Negative() ? -x : x;
  Interval in;
  MakeInterval(magnitude, in);
  mpz_t d, step;
  mpz_init_set_str(d, p.digits.c_str(), 10);
  mpz_init_set_ui(step, 1);
  Q r;
  SetDecimal(r.v, d, p.k);
  if (!in.Holds(r.v)) fail("reads back as another Real (exact reference)", "inside the interval");
  if (p.digits.size() > 14) fail("more than 14 significant digits", "at most 14");
  const tochki::RoundedReal back =
      tochki::DecimalToReal(static_cast<tochki::u128>(std::stoull(p.digits)), p.k);
  if (back.overflow || back.underflow || !(back.value == magnitude))
    fail("the program's reader takes it back as another Real", "the same Real");

  // Fewer digits: every decimal of n - 1 significant digits whose leading
  // place is E (lo's) is a multiple of 10^(E + 2 - n); a decimal in the
  // interval led at a higher place means a power of ten is in it, which is
  // such a multiple too. So the smallest such multiple above lo decides.
  const int n = static_cast<int>(p.digits.size());
  if (n > 1) {
    const int place = Exponent10(in.lo.v) + 2 - n;
    Q unit, c;
    SetDecimal(unit.v, step, place);
    Q ratio;
    mpq_div(ratio.v, in.lo.v, unit.v);
    mpz_t m;
    mpz_init(m);
    mpz_cdiv_q(m, mpq_numref(ratio.v), mpq_denref(ratio.v));
    for (int extra = 0; extra < 2; ++extra) {
      SetDecimal(c.v, m, place);
      if (in.Holds(c.v)) {
        char* text = mpz_get_str(nullptr, 10, m);
        std::string shorter = std::string(text) + "e" + std::to_string(place);
        free(text);
        mpz_clear(m);
        fail("a shorter decimal reads back", shorter);
      }
      mpz_add_ui(m, m, 1);
    }
    mpz_clear(m);
  }

  // As many digits, nearer: the neighbours at the last digit's place.
  Q unit, dist, other, odist;
  SetDecimal(unit.v, step, p.k);
  mpq_sub(dist.v, r.v, in.x.v);
  mpq_abs(dist.v, dist.v);
  for (int side : {-1, 1}) {
    if (side < 0) {
      mpq_sub(other.v, r.v, unit.v);
    } else {
      mpq_add(other.v, r.v, unit.v);
    }
    if (mpq_sgn(other.v) <= 0 || !in.Holds(other.v)) continue;
    mpq_sub(odist.v, other.v, in.x.v);
    mpq_abs(odist.v, odist.v);
    const int c = mpq_cmp(odist.v, dist.v);
    if (c < 0)
      fail("a decimal of as many digits is nearer",
           side < 0 ? "one unit lower" : "one unit higher");
    if (c == 0 && side > 0) fail("a tie goes to the larger magnitude", "one unit higher");
  }
  mpz_clear(d);
  mpz_clear(step);
  return 0;
}
