// SPDX-FileCopyrightText: 2026 The tochki developers
// SPDX-License-Identifier: MIT
// RealToText: the listing's examples, the rounding edges, and random Reals
// at every decimal count against an exact GMP expansion; the shortcut for
// the usual magnitudes against the general path.
#include "real/fixed_text.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "support/decimal_reference.h"

namespace tochki::test {
namespace {

std::string Text(Real v, int width, int decimals) {
  return std::string(RealToText(v, width, decimals).View());
}

TEST(RealToText, ListingExamples) {
  struct Case {
    const char* value;
    const char* text;
  };
  const Case cases[] = {
      {"0", "    0.0000"},
      {"0.5", "    0.5000"},
      {"-0.5", "   -0.5000"},
      {"-3.25", "   -3.2500"},
      {"2.71828", "    2.7183"},
      {"0.00004", "    0.0000"},
      {"-0.00004", "   -0.0000"},
      {"0.00006", "    0.0001"},
      {"9.99996", "   10.0000"},
      {"12345.6789", "12345.6789"},
      {"-1234.56789", "-1234.5679"},
      {"123456.789", "123456.7890"},
      {"-99999.99996", "-100000.0000"},
      {"1234567.123456", "1234567.1235"},
      {"12345678.12345", "12345678.1230"},
      {"1e15", "1000000000000000.0000"},
      {"10000", "10000.0000"},
      {"-1000", "-1000.0000"},
      {"100000", "100000.0000"},
      {"-10000", "-10000.0000"},
  };
  for (const Case& c : cases) EXPECT_EQ(Text(Nearest(c.value), 10, 4), c.text) << c.value;
  EXPECT_EQ(Text(Real::Largest(), 10, 4), "17014118346" + std::string(28, '0') + ".0000");
  EXPECT_EQ(Text(-Real::Largest(), 10, 4), "-17014118346" + std::string(28, '0') + ".0000");
  EXPECT_EQ(Text(Real::SmallestPositive(), 10, 4), "    0.0000");
  EXPECT_EQ(Text(-Real::SmallestPositive(), 10, 4), "   -0.0000");
}

// Exactly representable halves and the other edges of the rounding rule.
TEST(RealToText, RoundingEdges) {
  struct Case {
    const char* value;
    int width, decimals;
    const char* text;
  };
  const Case cases[] = {
      {"0.03125", 0, 4, "0.0313"},  // an exact half rounds up
      {"-0.03125", 0, 4, "-0.0313"},
      {"0.03125", 0, 3, "0.031"},
      {"2.5", 0, 0, "3"},  // no point at 0 decimals
      {"-2.5", 0, 0, "-3"},
      {"0.4", 0, 0, "0"},
      {"-0.4", 0, 0, "-0"},
      {"0.5", 0, 0, "1"},   // n = 0, leading digit 5
      {"0.05", 0, 0, "0"},  // n < 0
      {"0.000049", 0, 4, "0.0000"},
      {"0.0000049", 0, 4, "0.0000"},
      {"12345678901.5", 0, 4, "12345678902.0000"},  // the 11th digit rounds half up
      {"99999999999.5", 0, 4, "100000000000.0000"},
      {"99999999999.5", 0, 0, "100000000000"},
      {"123456789012345", 0, 2, "123456789010000.00"},
      {"0.1", 0, 11, "0.10000000000"},
      {"0.1", 0, 12, "0.10000000000"},  // more than 11 decimals act as 11
      {"0.1", 0, 200, "0.10000000000"},
      {"1.1", 0, 11, "1.10000000000"},  // the 12th significant digit shows 0
      {"1", 20, 2, "                1.00"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(Text(Nearest(c.value), c.width, c.decimals), c.text)
        << c.value << " at " << c.width << "," << c.decimals;
  // Width up to 255, and a padded text is still kept to 255 bytes.
  EXPECT_EQ(RealToText(Real(), 255, 4).View(), std::string(249, ' ') + "0.0000");
  EXPECT_EQ(RealToText(Real(), 300, 4).Length(), 255);
}

TEST(RealToText, MatchesExactExpansion) {
  std::mt19937_64 rng(31);
  long cases = 20000 * LongFactor();
  long mismatches = 0;
  for (long c = 0; c < cases && mismatches < 10; ++c) {
    Real x = RandomReal(rng);
    if (c % 2 == 1) {  // ties at the shown places, and magnitudes near 1
      int s = c % 4 == 1 ? -2 - static_cast<int>(rng() % 12) : static_cast<int>(rng() % 80) - 60;
      x = Dyadic((rng() >> (24 + rng() % 40)) | 1, s);
      if (rng() % 2) x = -x;
    }
    int width = static_cast<int>(rng() % 48);
    for (int decimals = 0; decimals <= 12; ++decimals) {
      std::string got = Text(x, width, decimals);
      std::string want = ExactRealText(x, width, decimals);
      if (got != want) {
        ++mismatches;
        ADD_FAILURE() << Hex(x) << " at " << width << "," << decimals << ": got \"" << got
                      << "\", want \"" << want << '"';
      }
    }
  }
  EXPECT_EQ(mismatches, 0);
}

// The text PutRealTextOnPath writes on the one path or the other.
std::string OnPath(Real x, int decimals, bool fast) {
  char buf[kRealTextMax];
  const char* p = PutRealTextOnPath(x, decimals, buf + sizeof buf, fast);
  return std::string(p, static_cast<size_t>(buf + sizeof buf - p));
}

// Reals around each edge of the shortcut for the usual magnitudes, and of
// its rounding: the exponents where |x| / 2^s leaves s in 1..63 or not,
// halves at the shown place and either side of them, carries that add a
// digit, the 11-digit limit 10^(11 - decimals), and the ends of the range.
std::vector<Real> ShortcutEdges() {
  std::vector<Real> edges = {Real(), Real::FromParts(true, 0, 0), Real::Largest(),
                             Real::SmallestPositive()};
  auto around = [&edges](Real x, int ulps) {
    if (x.IsZero()) return;
    for (int k = -ulps; k <= ulps; ++k) {
      const uint64_t sig = x.Significand() + static_cast<uint64_t>(k);
      if (sig >= Real::kHidden && sig < 2 * Real::kHidden) {
        edges.push_back(Real::FromParts(false, x.BiasedExponent(), sig));
      }
    }
  };
  for (int s = -2; s <= 66; ++s) {  // |x| = sig / 2^s
    const int e = Real::kScale - s;
    for (uint64_t sig : {Real::kHidden, Real::kHidden + 1, 2 * Real::kHidden - 1}) {
      edges.push_back(Real::FromParts(false, e, sig));
    }
  }
  for (int d = 0; d <= 12; ++d) {
    for (uint64_t j = 1; j < 200; j += 2) around(Dyadic(j, -d - 1), 1);  // j / 2^(d+1): halves
    for (int k = 0; k <= 12; ++k) {
      const std::string nines = std::string(static_cast<size_t>(k), '9') + ".";
      around(Nearest(nines + std::string(static_cast<size_t>(d), '9') + "5"), 3);  // carries
      around(Nearest("1e" + std::to_string(k)), 3);
    }
    around(Nearest("1e" + std::to_string(11 - d)), 3);  // the 11-digit limit
    around(Nearest("1e" + std::to_string(11 - d)) - Nearest("0.5"), 3);
  }
  const size_t n = edges.size();
  for (size_t k = 0; k < n; ++k) edges.push_back(-edges[k]);
  return edges;
}

TEST(RealToText, ShortcutEdgesMatchExactExpansionOnBothPaths) {
  for (Real x : ShortcutEdges()) {
    for (int decimals = 0; decimals <= 12; ++decimals) {
      const std::string want = ExactRealText(x, 0, decimals);
      ASSERT_EQ(OnPath(x, decimals, true), want) << Hex(x) << " at " << decimals;
      ASSERT_EQ(OnPath(x, decimals, false), want) << Hex(x) << " at " << decimals;
    }
  }
}

// Random Reals, most of them at the magnitudes the shortcut takes (below
// 2^39 and not below 2^-24), and ties at the shown places.
TEST(RealToText, ShortcutAgreesWithTheGeneralPath) {
  std::mt19937_64 rng(866);
  const long cases = 200000 * LongFactor();
  for (long c = 0; c < cases; ++c) {
    Real x;
    if (c % 4 == 0) {
      x = RandomReal(rng);
    } else if (c % 4 == 1) {
      x = Dyadic((rng() >> (24 + rng() % 40)) | 1, -1 - static_cast<int>(rng() % 13));
    } else {
      const int e = Real::kScale - 1 - static_cast<int>(rng() % 66);  // s = 1..66
      x = Real::FromParts(false, e, Real::kHidden | (rng() & (Real::kHidden - 1)));
    }
    if (rng() % 2) x = -x;
    for (int decimals = 0; decimals <= 12; ++decimals) {
      ASSERT_EQ(OnPath(x, decimals, true), OnPath(x, decimals, false))
          << Hex(x) << " at " << decimals;
    }
  }
}

}  // namespace
}  // namespace tochki::test
