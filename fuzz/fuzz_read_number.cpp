// SPDX-FileCopyrightText: 2026 The tochki developers
// SPDX-License-Identifier: MIT
// ParseReal and ParseInt against references written here from the rules of
// typed numbers: the syntax checked byte by byte, the integer with exact
// 64-bit reasoning, the Real value as the exact decimal rounded once to 40
// bits (MPFR, ties to even).
//
// Each input is tried whole and as the console cuts it: up to the first byte
// of code 32 or less, then at most 64 bytes for a real and 32 for an integer.
#include <gmp.h>
#include <mpfr.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

#include "console/number_syntax.h"
#include "fuzz_check.h"
#include "real/real.h"

namespace {

using tochki::Real;
using tochki::fuzz::Fail;

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

struct IntResult {
  bool ok = false;
  int32_t value = 0;
};

// Integer syntax: optional sign, then decimal digits or "$" and hex digits.
IntResult RefInt(std::string_view t) {
  size_t i = 0;
  bool minus = false;
  if (i < t.size() && (t[i] == '+' || t[i] == '-')) minus = t[i++] == '-';
  if (i == t.size()) return {};
  if (t[i] == '$') {
    ++i;
    if (i == t.size()) return {};
    uint64_t v = 0;
    for (; i < t.size(); ++i) {
      int h = HexDigit(t[i]);
      if (h < 0) return {};
      v = v * 16 + static_cast<uint64_t>(h);
      if (v >> 32 != 0) return {};  // a bit pushed out of 32
    }
    // Read as a signed 32-bit number, negated (in 32 bits) for "-".
    int64_t s = v >= 0x80000000u ? static_cast<int64_t>(v) - 0x100000000 : static_cast<int64_t>(v);
    if (minus) s = -s;
    if (s == 0x80000000) s = -0x80000000LL;  // -(-2^31) wraps to itself
    return {true, static_cast<int32_t>(s)};
  }
  uint64_t v = 0;
  for (; i < t.size(); ++i) {
    if (!IsDigit(t[i])) return {};
    if (v >= 268435456) return {};
    v = v * 10 + static_cast<uint64_t>(t[i] - '0');
  }
  // v < 2^32 here. As a 32-bit signed number, negated for "-", the result
  // must have the sign written (or be 0).
  int64_t s = v >= 0x80000000u ? static_cast<int64_t>(v) - 0x100000000 : static_cast<int64_t>(v);
  if (minus) {
    s = -s;
    if (s == 0x80000000) s = -0x80000000LL;
    if (s > 0) return {};
  } else if (s < 0) {
    return {};
  }
  return {true, static_cast<int32_t>(s)};
}

struct RealResult {
  bool ok = false;
  Real value;
};

// x (precision 40, already rounded) as a Real; sets `overflow` above the
// largest Real, gives 0 below the smallest positive one.
Real ToReal(mpfr_t x, bool negative, bool& overflow) {
  overflow = false;
  if (mpfr_zero_p(x)) return Real();
  mpz_t m;
  mpz_init(m);
  long e = mpfr_get_z_2exp(m, x);
  mpz_abs(m, m);
  if (mpz_sizeinbase(m, 2) != 40) {
    std::fprintf(stderr, "reference: significand of %zu bits\n", mpz_sizeinbase(m, 2));
    std::abort();
  }
  uint64_t sig = mpz_get_ui(m);
  mpz_clear(m);
  long biased = e + 168;  // value = sig * 2^(biased - 129 - 39)
  if (biased > 255) {
    overflow = true;
    return Real();
  }
  if (biased < 1) return Real();
  return Real::FromParts(negative, static_cast<int>(biased), sig);
}

// Real syntax: sign, mantissa (digits, point, digits; at least a digit or
// the point), optional exponent "E"/"e" in integer syntax within -63..63.
// k = exponent - digits after the point within -74..38; the mantissa digits
// as an integer must round to a Real, and so must the value D x 10^k.
RealResult RefReal(std::string_view t) {
  size_t i = 0;
  bool minus = false;
  if (i < t.size() && (t[i] == '+' || t[i] == '-')) minus = t[i++] == '-';
  std::string digits;
  long after_point = 0;
  bool point = false;
  for (; i < t.size(); ++i) {
    if (IsDigit(t[i])) {
      digits.push_back(t[i]);
      if (point) ++after_point;
    } else if (t[i] == '.' && !point) {
      point = true;
    } else {
      break;
    }
  }
  if (digits.empty() && !point) return {};
  long exponent = 0;
  if (i < t.size()) {
    if (t[i] != 'e' && t[i] != 'E') return {};
    IntResult e = RefInt(t.substr(i + 1));
    if (!e.ok || e.value < -63 || e.value > 63) return {};
    exponent = e.value;
  }
  long k = exponent - after_point;
  if (k < -74 || k > 38) return {};

  mpz_t d;
  mpz_init_set_ui(d, 0);
  if (!digits.empty()) mpz_set_str(d, digits.c_str(), 10);
  mpfr_t x;
  mpfr_init2(x, 40);
  bool overflow = false;
  mpfr_set_z(x, d, MPFR_RNDN);
  ToReal(x, false, overflow);
  RealResult r;
  if (!overflow) {
    mpz_t p;
    mpz_init(p);
    mpz_ui_pow_ui(p, 10, static_cast<unsigned long>(k < 0 ? -k : k));
    if (k >= 0) {
      mpz_mul(d, d, p);
      mpfr_set_z(x, d, MPFR_RNDN);
    } else {
      mpq_t q;
      mpq_init(q);
      mpq_set_num(q, d);
      mpq_set_den(q, p);
      mpq_canonicalize(q);
      mpfr_set_q(x, q, MPFR_RNDN);
      mpq_clear(q);
    }
    mpz_clear(p);
    r.value = ToReal(x, minus, overflow);
    r.ok = !overflow;
  }
  mpfr_clear(x);
  mpz_clear(d);
  if (!r.ok) r.value = Real();
  return r;
}

std::string Describe(bool ok, Real v) {
  if (!ok) return "invalid";
  char buf[96];
  std::snprintf(buf, sizeof buf, "%s%s e=%d sig=%010llx (%.17g)", v.Negative() ? "-" : "+",
                v.IsZero() ? " zero" : "", v.BiasedExponent(),
                static_cast<unsigned long long>(v.Significand()), v.ToDouble());
  return buf;
}

std::string Describe(bool ok, int32_t v) {
  return ok ? std::to_string(v) : "invalid";
}

void CheckReal(std::string_view token) {
  RealResult want = RefReal(token);
  tochki::ParsedReal got = tochki::ParseReal(token);
  if (want.ok != got.Ok() || (want.ok && !(want.value == got.value)))
    Fail("ParseReal", token, Describe(want.ok, want.value), Describe(got.Ok(), got.value));
  if (got.Ok() && got.value.IsZero() && got.value.Negative())
    Fail("ParseReal negative zero", token, "+0", "-0");
}

void CheckInt(std::string_view token) {
  IntResult want = RefInt(token);
  tochki::ParsedInt got = tochki::ParseInt(token);
  if (want.ok != got.Ok() || (want.ok && want.value != got.value))
    Fail("ParseInt", token, Describe(want.ok, want.value), Describe(got.Ok(), got.value));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view input(reinterpret_cast<const char*>(data), size);
  CheckReal(input);
  CheckInt(input);
  size_t cut = 0;
  while (cut < input.size() && static_cast<unsigned char>(input[cut]) > 32) ++cut;
  std::string_view token = input.substr(0, cut);
  CheckReal(token.substr(0, 64));
  CheckInt(token.substr(0, 32));
  return 0;
}
