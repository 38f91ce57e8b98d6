// SPDX-FileCopyrightText: 2026 The tochki developers
// SPDX-License-Identifier: MIT
#include "export/svg_draw.h"

#include <algorithm>
#include <cmath>

#include "base/digits.h"
#include "export/number_text.h"

namespace tochki {

std::string ColourText(uint32_t rgb) {
  std::string text = "#";
  for (int shift = 20; shift >= 0; shift -= 4) text += HexDigit(rgb >> shift);
  return text;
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

namespace {

// A tick step of 1, 2 or 5 times a power of ten, giving about five ticks
// over [lo, hi].
double TickStep(double lo, double hi) {
  const double rough = (hi - lo) / 5;
  const double unit = PowerOfTenBelow(rough);
  const double f = rough / unit;
  return unit * (f < 1.5 ? 1 : f < 3.5 ? 2 : f < 7.5 ? 5 : 10);
}

}  // namespace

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
