// SPDX-FileCopyrightText: 2026 The tochki developers
// SPDX-License-Identifier: MIT
// The syntax of typed numbers: tables of integer and real tokens, then random
// real tokens read against MPFR's correctly rounded value at 40 bits (with
// the Real range rules and the syntax's limits applied on the test side),
// and the texts the program writes for Reals read back by the syntax.
#include "console/number_syntax.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "real/shortest.h"
#include "support/decimal_reference.h"

namespace tochki::test {
namespace {

TEST(ParseInt, Table) {
  struct Case {
    const char* token;
    bool ok;
    int32_t value;
    NumberFault fault = NumberFault::kNone;  // why a refused token is refused
  };
  const Case cases[] = {
      {"0", true, 0},
      {"7", true, 7},
      {"+7", true, 7},
      {"-1", true, -1},
      {"-0", true, 0},
      {"000123", true, 123},
      {"$3E8", true, 1000},
      {"$3e8", true, 1000},
      {"-$10", true, -16},
      {"$FFFFFFFF", true, -1},
      {"-$FFFFFFFF", true, 1},
      {"$80000000", true, -2147483647 - 1},
      {"-$80000000", true, -2147483647 - 1},
      {"$7FFFFFFF", true, 2147483647},
      {"$000000000001", true, 1},  // leading zeros push no bits out
      {"2147483647", true, 2147483647},
      {"-2147483648", true, -2147483647 - 1},
      {"2684354559", false, 0, NumberFault::kOutOfRange},  // fits 32 bits, but not the sign written
      {"2147483648", false, 0, NumberFault::kOutOfRange},
      {"-2147483649", false, 0, NumberFault::kOutOfRange},
      {"4294967295", false, 0, NumberFault::kOutOfRange},
      {"10000000000", false, 0, NumberFault::kOutOfRange},  // v >= 2^28 before a digit
      {"$100000000", false, 0, NumberFault::kOutOfRange},   // a ninth hex digit that is not 0
      {"", false, 0, NumberFault::kNotANumber},
      {"+", false, 0, NumberFault::kNotANumber},
      {"-", false, 0, NumberFault::kNotANumber},
      {"$", false, 0, NumberFault::kNotANumber},
      {"-$", false, 0, NumberFault::kNotANumber},
      {"$G", false, 0, NumberFault::kNotANumber},
      {"1000.0", false, 0, NumberFault::kNotAWholeNumber},
      {"1e3", false, 0, NumberFault::kNotAWholeNumber},
      {"+-1", false, 0, NumberFault::kNotANumber},
      {"0x10", false, 0, NumberFault::kNotANumber},
      {"12a", false, 0, NumberFault::kNotANumber},
      {"1 2", false, 0, NumberFault::kNotANumber},
      {"99999999999x", false, 0, NumberFault::kNotANumber},  // a byte that is no digit, late
      {"$123456789", false, 0, NumberFault::kOutOfRange},
      // In the real syntax, or beyond its range only: not whole numbers.
      {".", false, 0, NumberFault::kNotAWholeNumber},
      {"-.5", false, 0, NumberFault::kNotAWholeNumber},
      {"1e99", false, 0, NumberFault::kNotAWholeNumber},
  };
  for (const Case& c : cases) {
    ParsedInt r = ParseInt(c.token);
    EXPECT_EQ(r.Ok(), c.ok) << '"' << c.token << '"';
    EXPECT_EQ(r.fault, c.fault) << '"' << c.token << '"';
    if (c.ok) {
      EXPECT_EQ(r.value, c.value) << '"' << c.token << '"';
    }
  }
}

TEST(ParseReal, Table) {
  struct Case {
    const char* token;
    const char* value;                       // nullptr: refused
    NumberFault fault = NumberFault::kNone;  // and why
  };
  const Case cases[] = {
      {"-12.5e-1", "-1.25"},
      {"5.", "5"},
      {".5", "0.5"},
      {".", "0"},
      {"-.", "0"},
      {"+.", "0"},
      {"-0", "0"},
      {"-0.0e5", "0"},
      {"1E+2", "100"},
      {"1e3", "1000"},
      {"1e$A", "1e10"},
      {"1e-$A", "1e-10"},
      {"1e$FFFFFFFF", "0.1"},  // the exponent -1 in hexadecimal
      {"1e38", "1e38"},
      {"1e-40", "0"},
      {"-1e-40", "0"},
      {"3.0", "3"},
      {"3e0", "3"},
      {"+3", "3"},
      {"2.00000000000001", "2"},
      {"3.00000000001", "3.00000000001"},
      {"0.1", "0.1"},
      {"1.7014118346e38", "1.7014118346e38"},
      // The largest Real, the decimal just below the midpoint to 2^127, the midpoint.
      {"170141183460314489226776631181521715200", "1.70141183460314489226776631181521715200e38"},
      {"170141183460391860479231967448702910463", "1.70141183460314489226776631181521715200e38"},
      {"170141183460391860479231967448702910464", nullptr, NumberFault::kOutOfRange},
      {"170141183460469231731687303715884105727", nullptr, NumberFault::kOutOfRange},  // 2^127 - 1
      {"2.9387358771e-39", "2.9387358771e-39"},
      {"1e63", nullptr, NumberFault::kOutOfRange},
      {"1e-63", "0"},
      {"1.e38", "1e38"},
      {"+", nullptr, NumberFault::kNotANumber},
      {"-", nullptr, NumberFault::kNotANumber},
      {"", nullptr, NumberFault::kNotANumber},
      {"e5", nullptr, NumberFault::kNotANumber},
      {"-e5", nullptr, NumberFault::kNotANumber},
      {"1e64", nullptr, NumberFault::kExponentOutOfRange},
      {"1e-64", nullptr, NumberFault::kExponentOutOfRange},
      {"2e38", nullptr, NumberFault::kOutOfRange},
      {"1e", nullptr, NumberFault::kNotANumber},
      {"1e+", nullptr, NumberFault::kNotANumber},
      {"1e$", nullptr, NumberFault::kNotANumber},
      {"1e5.0", nullptr, NumberFault::kNotANumber},
      {"5,5", nullptr, NumberFault::kNotANumber},
      {"abc", nullptr, NumberFault::kNotANumber},
      {"0x10", nullptr, NumberFault::kNotANumber},
      {"1.2.3", nullptr, NumberFault::kNotANumber},
      {"..", nullptr, NumberFault::kNotANumber},
      {"1..", nullptr, NumberFault::kNotANumber},
      {"1ee5", nullptr, NumberFault::kNotANumber},
      {"$10", nullptr, NumberFault::kNotANumber},
      {"1e39", nullptr, NumberFault::kOutOfRange},  // k = 39
      {"10e38", nullptr, NumberFault::kOutOfRange},
      {"0.0e-74", nullptr, NumberFault::kExponentOutOfRange},        // even for 0
      {"0e39", nullptr, NumberFault::kExponentOutOfRange},           // k = 39: only 0 is that small
      {"1e99999999999", nullptr, NumberFault::kExponentOutOfRange},  // beyond 32 bits
      {"1e-$41", nullptr, NumberFault::kExponentOutOfRange},
      {"1e5x", nullptr, NumberFault::kNotANumber},
      {"0e38", "0"},
      // D itself beyond the largest Real, though the value is small.
      {"1000000000000000000000000000000000000000e-10", nullptr, NumberFault::kTooLong},
      {"170141183460469231731687303715884105728", nullptr, NumberFault::kOutOfRange},  // 2^127
  };
  for (const Case& c : cases) {
    ParsedReal r = ParseReal(c.token);
    EXPECT_EQ(r.Ok(), c.value != nullptr) << '"' << c.token << '"';
    EXPECT_EQ(r.fault, c.fault) << '"' << c.token << '"';
    if (c.value != nullptr && r.Ok()) {
      EXPECT_EQ(Hex(r.value), Hex(Nearest(c.value))) << '"' << c.token << '"';
    }
  }
}

// Any length is read safely; a long run of zeros after the point is fine
// as long as k stays in range, and a long run of digits before it is not.
TEST(ParseReal, LongTokens) {
  std::string zeros(100000, '0');
  EXPECT_TRUE(ParseReal(zeros + "1").Ok());
  EXPECT_EQ(ParseReal(zeros + "1.5").value, Nearest("1.5"));
  EXPECT_EQ(ParseReal("1" + zeros).fault, NumberFault::kOutOfRange);
  EXPECT_EQ(ParseReal("0." + zeros + "1").fault, NumberFault::kTooLong);
  EXPECT_TRUE(ParseReal("0." + std::string(73, '0') + "1").Ok());
  EXPECT_EQ(ParseReal("0." + std::string(74, '0') + "1").fault, NumberFault::kTooLong);
  EXPECT_TRUE(ParseReal("0." + std::string(40, '0') + "1e-33").Ok());  // k = -74
  // k = -75 with 42 places: the exponent is what takes it out.
  EXPECT_EQ(ParseReal("0." + std::string(41, '0') + "1e-33").fault,
            NumberFault::kExponentOutOfRange);
  // Digits beyond the largest Real, whatever the scale brings them down to.
  EXPECT_EQ(ParseReal(std::string(40, '9') + ".5").fault, NumberFault::kTooLong);
  EXPECT_EQ(ParseReal(std::string(40, '9') + "e-30").fault, NumberFault::kTooLong);
}

// A random token and what it must read as, from MPFR.
struct Token {
  std::string text;
  Read want;
};

std::string RandomDigits(std::mt19937_64& rng, int n) {
  std::string s;
  for (int i = 0; i < n; ++i) s += static_cast<char>('0' + rng() % 10);
  return s;
}

// The decimal digits of the midpoint between two adjacent 40-bit numbers
// at a random exponent, with the power of ten they stand for.
std::string RandomMidpointDigits(std::mt19937_64& rng, int* scale) {
  int e = static_cast<int>(rng() % 256);  // 0: just below the smallest
  uint64_t sig = Real::kHidden | (rng() & (Real::kHidden - 1));
  if (rng() % 4 == 0) sig = rng() % 2 ? Real::kHidden : 2 * Real::kHidden - 1;
  return MidpointDigits(sig, e, scale);
}

Token RandomToken(std::mt19937_64& rng) {
  // The mantissa digits D and the power k they stand for.
  std::string digits;
  int k = 0;
  switch (rng() % 4) {
    case 0: {  // a midpoint, cut to at most 39 digits, maybe nudged by one
      digits = RandomMidpointDigits(rng, &k);
      size_t keep = 30 + rng() % 10;
      if (digits.size() > keep) {
        k += static_cast<int>(digits.size() - keep);
        digits.resize(keep);
        if (rng() % 2) {  // the next decimal above: just past the midpoint
          int i = static_cast<int>(digits.size()) - 1;
          while (i >= 0 && digits[static_cast<size_t>(i)] == '9')
            digits[static_cast<size_t>(i--)] = '0';
          if (i < 0) {
            digits.insert(0, "1");
          } else {
            ++digits[static_cast<size_t>(i)];
          }
        }
      }
      break;
    }
    case 1:  // short everyday numbers
      digits = RandomDigits(rng, static_cast<int>(rng() % 8) + 1);
      k = static_cast<int>(rng() % 13) - 8;
      break;
    case 2:  // long digit strings, some past the range of D
      digits = RandomDigits(rng, static_cast<int>(rng() % 45) + 1);
      k = static_cast<int>(rng() % 120) - 80;
      break;
    default:  // k at the ends of its range
      digits = RandomDigits(rng, static_cast<int>(rng() % 20) + 1);
      k = rng() % 2 ? -74 - static_cast<int>(rng() % 3) + 1 : 37 + static_cast<int>(rng() % 3);
      break;
  }
  if (rng() % 4 == 0) digits.insert(0, std::string(rng() % 5, '0'));  // leading zeros
  if (rng() % 8 == 0) {                                               // trailing zeros
    size_t z = rng() % 5;
    digits += std::string(z, '0');
    k -= static_cast<int>(z);
  }

  // Spread D and k over the token: a point somewhere, an exponent that
  // makes up the rest (sometimes out of its range, written in several ways).
  size_t after = rng() % (digits.size() + 1);
  if (rng() % 3 == 0) after = 0;
  int exponent = k + static_cast<int>(after);
  bool point = after > 0 || rng() % 3 == 0;
  std::string text;
  if (rng() % 3 == 0) text += rng() % 2 ? "-" : "+";
  bool negative = !text.empty() && text[0] == '-';
  text += digits.substr(0, digits.size() - after);
  if (point) text += "." + digits.substr(digits.size() - after);
  bool has_exponent = exponent != 0 || rng() % 4 == 0;
  if (has_exponent) {
    text += rng() % 2 ? "e" : "E";
    int mag = exponent < 0 ? -exponent : exponent;
    switch (rng() % 4) {
      case 0:
        text += std::to_string(exponent);
        break;
      case 1:
        text += (exponent < 0 ? "-" : "+") + std::to_string(mag);
        break;
      case 2: {
        char hex[16];
        std::snprintf(hex, sizeof hex, "%s$%X", exponent < 0 ? "-" : "", mag);
        text += hex;
        break;
      }
      default: {  // two's complement: $FFFFFFC1 is -63
        char hex[16];
        std::snprintf(hex, sizeof hex, "$%X", static_cast<unsigned>(exponent));
        text += hex;
        break;
      }
    }
  }

  // What it must read as.
  Token t{text, {}};
  if (exponent < -63 || exponent > 63 || k < -74 || k > 38) return t;
  size_t first = digits.find_first_not_of('0');
  if (first == std::string::npos) {
    t.want = {true, Real()};
    return t;
  }
  std::string d = digits.substr(first);
  if (!MpfrRead(d).ok) return t;  // D itself beyond the largest Real
  t.want = MpfrRead(d + "e" + std::to_string(k));
  if (negative && t.want.ok) t.want.value = -t.want.value;
  return t;
}

TEST(ParseReal, RandomTokensMatchMpfr) {
  std::mt19937_64 rng(8086);
  long cases = 100000 * LongFactor();
  long mismatches = 0, valid = 0;
  for (long c = 0; c < cases && mismatches < 10; ++c) {
    Token t = RandomToken(rng);
    ParsedReal r = ParseReal(t.text);
    Read got{r.Ok(), r.Ok() ? r.value : Real()};
    valid += t.want.ok;
    if (!(got == t.want)) {
      ++mismatches;
      ADD_FAILURE() << '"' << t.text << "\": got " << Show(got) << ", want " << Show(t.want);
    }
  }
  EXPECT_EQ(mismatches, 0);
  EXPECT_GT(valid, cases / 3);  // the generator does reach the valid tokens
}

// What the program writes for a Real (the files' numbers) is a number in
// the typed syntax too, and reads back as that Real: random Reals of every
// exponent and both ends of the range.
TEST(ParseReal, ReadsTheShortestTexts) {
  std::mt19937_64 rng(1999);
  std::vector<Real> values = {Real(), Real::Largest(), -Real::Largest(), Real::SmallestPositive(),
                              -Real::SmallestPositive()};
  for (int c = 0; c < 100000; ++c) values.push_back(RandomReal(rng));
  for (Real x : values) {
    const std::string text = ShortestText(x);
    const ParsedReal r = ParseReal(text);
    ASSERT_TRUE(r.Ok() && r.value == x) << Hex(x) << " -> " << text;
  }
}

}  // namespace
}  // namespace tochki::test
