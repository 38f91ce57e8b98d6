// SPDX-FileCopyrightText: 2026 The tochki developers
// SPDX-License-Identifier: MIT
// Bignum against GMP: random operands of every length up to the width, each
// operation's result (and its fits/does-not-fit answer) compared with mpz.
#include <gmp.h>
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "real/bignum.h"
#include "support/decimal_reference.h"

namespace tochki::test {
namespace {

// Owns one mpz_t, initialised and cleared with the object, so an ASSERT that leaves the test early
// still frees it. Copying is deleted because two copies would share the same limbs and clear them
// twice.
class Mirror {
 public:
  Mirror() { mpz_init(z); }
  ~Mirror() { mpz_clear(z); }
  Mirror(const Mirror&) = delete;
  Mirror& operator=(const Mirror&) = delete;
  mpz_t z;
};

// Limbs go over least significant first (order -1), in native byte order with no unused bits; an
// empty vector imports as 0.
void ToMpz(const Bignum& b, mpz_t out) {
  std::vector<uint64_t> limbs;
  for (int i = 0; i < b.Size(); ++i) limbs.push_back(b.Limb(i));
  mpz_import(out, limbs.size(), -1, sizeof(uint64_t), 0, 0, limbs.data());
}

// A random number of `bits` bits (0 gives 0), in both forms.
Bignum Random(std::mt19937_64& rng, int bits, mpz_t z) {
  Bignum b;
  mpz_set_ui(z, 0);
  for (int left = bits; left > 0; left -= 64) {
    int take = left < 64 ? left : 64;
    // A full limb is taken unmasked, since shifting a 64-bit 1 by 64 is undefined.
    uint64_t limb = take == 64 ? rng() : rng() & ((uint64_t{1} << take) - 1);
    // Only the first limb, which ends up on top, gets its high bit forced. For 70 bits, a 64-bit
    // limb with bit 63 set is shifted left by 6 and six more bits are added.
    if (left == bits) limb |= uint64_t{1} << (take - 1);  // exactly `bits` long
    EXPECT_TRUE(b.ShiftLeft(take));
    EXPECT_TRUE(b.Add(Bignum(limb)));
    mpz_mul_2exp(z, z, static_cast<unsigned long>(take));
    mpz_add_ui(z, z, limb);
  }
  return b;
}

bool Same(const Bignum& b, const mpz_t z) {
  Mirror m;
  ToMpz(b, m.z);
  // The bit length is compared as well as the value; zero is handled apart because mpz_sizeinbase
  // returns 1 for it.
  return mpz_cmp(m.z, z) == 0 &&
         b.BitLength() == (mpz_sgn(z) == 0 ? 0 : static_cast<int>(mpz_sizeinbase(z, 2)));
}

TEST(Bignum, OperationsMatchGmp) {
  // The fixed seed repeats the same operands, so the case number in a failure can be found again.
  std::mt19937_64 rng(20260101);
  Mirror za, zb, zr, zt;
  long cases = 20000 * LongFactor();
  for (long c = 0; c < cases; ++c) {
    int abits = static_cast<int>(rng() % (Bignum::kBits + 1));
    int bbits = static_cast<int>(rng() % (Bignum::kBits + 1));
    if (rng() % 4 == 0) bbits = static_cast<int>(rng() % 130);  // small ones are common
    Bignum a = Random(rng, abits, za.z);
    Bignum b = Random(rng, bbits, zb.z);
    uint64_t m = rng() >> (rng() % 64);
    int fits_bits = Bignum::kBits;

    // The operations below change r in place, so each starts from a fresh copy. When the result
    // does not fit, only the returned flag is checked.
    Bignum r = a;  // multiply by a small number
    bool ok = r.MulSmall(m);
    mpz_mul_ui(zr.z, za.z, m);
    ASSERT_EQ(ok, static_cast<int>(mpz_sizeinbase(zr.z, 2)) <= fits_bits || m == 0) << c;
    if (ok) {
      ASSERT_TRUE(Same(r, zr.z)) << c;
    }

    if (m != 0) {  // divide by a small number
      r = a;
      uint64_t rem = r.DivSmall(m);
      uint64_t zrem = mpz_fdiv_q_ui(zr.z, za.z, m);
      ASSERT_EQ(rem, zrem) << c;
      ASSERT_TRUE(Same(r, zr.z)) << c;
    }

    int sh = static_cast<int>(rng() % 300);  // shifts
    r = a;
    ok = r.ShiftLeft(sh);
    mpz_mul_2exp(zr.z, za.z, static_cast<unsigned long>(sh));
    ASSERT_EQ(ok, mpz_sgn(za.z) == 0 || static_cast<int>(mpz_sizeinbase(zr.z, 2)) <= fits_bits)
        << c;
    if (ok) {
      ASSERT_TRUE(Same(r, zr.z)) << c;
    }
    r = a;
    r.ShiftRight(sh);
    mpz_fdiv_q_2exp(zr.z, za.z, static_cast<unsigned long>(sh));
    ASSERT_TRUE(Same(r, zr.z)) << c;

    r = a;  // add, subtract, compare
    ok = r.Add(b);
    mpz_add(zr.z, za.z, zb.z);
    ASSERT_EQ(ok, static_cast<int>(mpz_sizeinbase(zr.z, 2)) <= fits_bits) << c;
    if (ok) {
      ASSERT_TRUE(Same(r, zr.z)) << c;
    }
    int cmp = mpz_cmp(za.z, zb.z);
    ASSERT_EQ(Compare(a, b), cmp < 0 ? -1 : (cmp > 0 ? 1 : 0)) << c;
    // The smaller is taken from the larger, so the result is never negative; GMP's signed
    // difference is made absolute to match.
    r = cmp >= 0 ? a : b;
    r.Sub(cmp >= 0 ? b : a);
    mpz_sub(zr.z, za.z, zb.z);
    mpz_abs(zr.z, zr.z);
    ASSERT_TRUE(Same(r, zr.z)) << c;

    r = Bignum::Mul(a, b, &ok);  // multiply
    mpz_mul(zr.z, za.z, zb.z);
    bool product_fits =
        mpz_sgn(zr.z) == 0 || static_cast<int>(mpz_sizeinbase(zr.z, 2)) <= fits_bits;
    ASSERT_EQ(ok, product_fits) << c;
    if (ok) {
      ASSERT_TRUE(Same(r, zr.z)) << c;
    }

    // Positions run up to 69 past the width, where bits must read as 0.
    int pos = static_cast<int>(rng() % (Bignum::kBits + 70));  // bit access
    ASSERT_EQ(a.Bit(pos), mpz_tstbit(za.z, static_cast<mp_bitcnt_t>(pos)) != 0) << c;
    // The remainder modulo 2^pos is nonzero exactly when some bit below pos is set.
    mpz_fdiv_r_2exp(zt.z, za.z, static_cast<mp_bitcnt_t>(pos));
    ASSERT_EQ(a.AnyBitBelow(pos), mpz_sgn(zt.z) != 0) << c;
    // Dropping pos bits and keeping the low 128 gives the window expected from BitsFrom.
    mpz_fdiv_q_2exp(zt.z, za.z, static_cast<mp_bitcnt_t>(pos));
    mpz_fdiv_r_2exp(zt.z, zt.z, 128);
    u128 low = a.BitsFrom(pos);
    mpz_set_ui(zr.z, static_cast<uint64_t>(low >> 64));
    mpz_mul_2exp(zr.z, zr.z, 64);
    mpz_add_ui(zr.z, zr.z, static_cast<uint64_t>(low));
    ASSERT_EQ(mpz_cmp(zr.z, zt.z), 0) << c << " bits from " << pos;
  }
}

}  // namespace
}  // namespace tochki::test
