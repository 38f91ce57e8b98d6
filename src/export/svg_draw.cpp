// SPDX-FileCopyrightText: 2026 The tochki developers
// SPDX-License-Identifier: MIT
#include "export/svg_draw.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>

#include "base/digits.h"

namespace tochki {

// |v| x 100 rounded to the nearest integer, a tie to the even one, as
// printf rounds the exact value. The product in double, h, is that exact
// value rounded; its fraction is exact, and unless it is one half it lies
// on the same side of one half as the exact value's (the product's error is
// below half of h's last place, and one half is a multiple of that place).
// At one half the product's error, which std::fma gives exactly, says which
// way to go. Everything drawn lies in or near the page; the bound only
// keeps a number that is not from growing into a huge text (and v x 100 an
// integer of at most 53 bits). A picture has thousands of these.
std::string PixelText(double v) {
  if (!std::isfinite(v)) v = 0;
  v = std::clamp(v, -1e6, 1e6);
  const double magnitude = std::fabs(v);
  const double h = magnitude * 100;
  auto n = static_cast<uint64_t>(static_cast<int64_t>(h));  // h >= 0: its whole part
  const double fraction = h - static_cast<double>(n);
  n += fraction > 0.5 ? 1 : 0;  // no branch: the fractions fall either side at random
  if (fraction == 0.5) {
    const double error = std::fma(magnitude, 100, -h);
    if (error > 0 || (error == 0 && n % 2 == 1)) ++n;
  }
  char buf[16];
  char* const end = buf + sizeof buf;
  char* p = PutDecimal(n % 100, 2, end);
  *--p = '.';
  p = PutDecimal(n / 100, 1, p);
  if (std::signbit(v)) *--p = '-';
  return std::string(p, end);
}

std::string Escaped(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    switch (c) {
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '&':
        out += "&amp;";
        break;
      case '"':
        out += "&quot;";
        break;
      case '\'':
        out += "&apos;";
        break;
      default:
        if (static_cast<unsigned char>(c) >= 0x20 || c == '\t' || c == '\n') out += c;
    }
  }
  return out;
}

namespace {

std::string LineElement(std::string_view cls, double x1, double y1, double x2, double y2) {
  return "<line class=\"" + std::string(cls) + "\" x1=\"" + PixelText(x1) + "\" y1=\"" +
         PixelText(y1) + "\" x2=\"" + PixelText(x2) + "\" y2=\"" + PixelText(y2) + "\"/>\n";
}

}  // namespace

std::string Rect(std::string_view cls, double x, double y, double width, double height,
                 std::string_view style) {
  return "<rect class=\"" + std::string(cls) + "\" x=\"" + PixelText(x) + "\" y=\"" + PixelText(y) +
         "\" width=\"" + PixelText(width) + "\" height=\"" + PixelText(height) + "\" " +
         std::string(style) + "/>\n";
}

std::string TextElement(double x, double y, std::string_view body, std::string_view attributes) {
  std::string t = "<text x=\"" + PixelText(x) + "\" y=\"" + PixelText(y) + "\"";
  if (!attributes.empty()) {
    t += ' ';
    t.append(attributes);
  }
  return t + ">" + Escaped(body) + "</text>\n";
}

double PowerOfTenBelow(double v) {
  if (!(v > 0) || !std::isfinite(v)) return 1;
  double p = std::pow(10.0, std::floor(std::log10(v)));
  // log10 may land a hair either side of a whole number.
  if (p > v) p /= 10;
  if (p * 10 <= v) p *= 10;
  return p;
}

namespace {

int DecimalExponent(double power_of_ten) {
  return static_cast<int>(std::lround(std::log10(power_of_ten)));
}

// "×10" and the exponent in superscript digits, a superscript minus before
// a negative one.
std::string TimesTenTo(int exponent) {
  static constexpr const char* kDigits[] = {"⁰", "¹", "²", "³", "⁴", "⁵", "⁶", "⁷", "⁸", "⁹"};
  std::string s = "×10";
  if (exponent < 0) s += "⁻";
  const std::string digits = std::to_string(std::abs(exponent));
  for (char d : digits) s += kDigits[d - '0'];
  return s;
}

// v with `decimals` decimals, a U+2212 for a minus, no minus for a value
// that rounds to zero.
std::string Fixed(double v, int decimals) {
  char buf[64];
  (void)std::snprintf(buf, sizeof buf, "%.*f", decimals, v);
  std::string s = buf;
  if (s[0] != '-') return s;
  if (s.find_first_not_of("-0.") == std::string::npos) return s.substr(1);
  return "−" + s.substr(1);
}

// A tick step of 1, 2 or 5 times a power of ten, giving about five ticks
// over [lo, hi].
double TickStep(double lo, double hi) {
  const double rough = (hi - lo) / 5;
  const double unit = PowerOfTenBelow(rough);
  const double f = rough / unit;
  return unit * (f < 1.5 ? 1 : f < 3.5 ? 2 : f < 7.5 ? 5 : 10);
}

}  // namespace

std::vector<std::string> CommonDecimals(std::span<const double> values, double resolution) {
  double largest = 0;
  for (double v : values) {
    if (std::isfinite(v)) largest = std::max(largest, std::fabs(v));
  }
  const int place = DecimalExponent(PowerOfTenBelow(resolution));
  const int top = largest > 0 ? DecimalExponent(PowerOfTenBelow(largest)) : 0;
  const bool plain = largest == 0 || (top >= -4 && top < 7 && place >= -10);
  std::vector<std::string> texts;
  texts.reserve(values.size());
  for (double v : values) {
    if (!std::isfinite(v)) v = 0;
    if (plain) {
      texts.push_back(Fixed(v, std::clamp(-place, 0, 17)));
    } else {
      texts.push_back(Fixed(v / std::pow(10.0, top), std::clamp(top - place, 0, 17)) +
                      TimesTenTo(top));
    }
  }
  return texts;
}

void AppendTicks(std::string& out, const AxisLayout& axis) {
  const double step =
      axis.whole_numbers ? std::max(1.0, TickStep(axis.lo, axis.hi)) : TickStep(axis.lo, axis.hi);
  const double first = std::ceil(axis.lo / step);
  std::vector<double> values;
  for (int k = 0; k <= 12 && (first + k) * step <= axis.hi; ++k)
    values.push_back((first + k) * step);
  const std::vector<std::string> labels = CommonDecimals(values, PowerOfTenBelow(step));
  for (size_t k = 0; k < values.size(); ++k) {
    const double at = axis.map(values[k]);
    if (axis.horizontal) {
      out += LineElement(axis.tick_class, at, axis.edge, at, axis.edge + 5);
      out += TextElement(
          at, axis.edge + 18, labels[k],
          "class=\"" + std::string(axis.label_class) + "\" stroke=\"none\" text-anchor=\"middle\"");
    } else {
      out += LineElement(axis.tick_class, axis.edge - 5, at, axis.edge, at);
      out += TextElement(
          axis.edge - 8, at + 4, labels[k],
          "class=\"" + std::string(axis.label_class) + "\" stroke=\"none\" text-anchor=\"end\"");
    }
  }
}

}  // namespace tochki
