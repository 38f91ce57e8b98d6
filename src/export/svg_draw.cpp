// SPDX-FileCopyrightText: 2026 The tochki developers
// SPDX-License-Identifier: MIT
#include "export/svg_draw.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "base/digits.h"
#include "export/number_text.h"
#include "export/text_width.h"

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

// The round step after `step`: 1 to 2, 2 to 5, 5 to 10.
double NextStep(double step) {
  const double unit = PowerOfTenBelow(step);
  const double f = step / unit;
  return unit * (f < 1.5 ? 2 : f < 3.5 ? 5 : 10);
}

// The ticks at multiples of `step` within the axis's range, labelled.
std::vector<AxisTick> TicksAt(const AxisLayout& axis, double step) {
  const double first = std::ceil(axis.lo / step);
  std::vector<double> values;
  for (int k = 0; k <= 12 && (first + k) * step <= axis.hi; ++k) {
    values.push_back((first + k) * step);
  }
  const std::vector<std::string> labels = CommonDecimals(values, PowerOfTenBelow(step));
  std::vector<AxisTick> ticks;
  for (size_t k = 0; k < values.size(); ++k) {
    const double at = axis.map(values[k]);
    const double half = TextWidth(labels[k], axis.font_size) / 2;
    if (axis.horizontal && (at - half < axis.min_at || at + half > axis.max_at)) continue;
    ticks.push_back({values[k], at, labels[k]});
  }
  return ticks;
}

// Two neighbouring labels keep a blank's width apart side by side, and a
// line's height one above the other.
bool LabelsApart(const AxisLayout& axis, const std::vector<AxisTick>& ticks) {
  for (size_t k = 1; k < ticks.size(); ++k) {
    const double distance = std::fabs(ticks[k].at - ticks[k - 1].at);
    const double room = axis.horizontal ? (TextWidth(ticks[k].label, axis.font_size) +
                                           TextWidth(ticks[k - 1].label, axis.font_size)) /
                                                  2 +
                                              0.5 * axis.font_size
                                        : 1.4 * axis.font_size;
    if (distance < room) return false;
  }
  return true;
}

}  // namespace

std::vector<AxisTick> AxisTicks(const AxisLayout& axis) {
  double step = TickStep(axis.lo, axis.hi);
  if (axis.whole_numbers) step = std::max(1.0, step);
  std::vector<AxisTick> ticks = TicksAt(axis, step);
  // Wider steps while the labels crowd each other, as long as two ticks
  // are left.
  for (int k = 0; k < 12 && !LabelsApart(axis, ticks); ++k) {
    std::vector<AxisTick> wider = TicksAt(axis, NextStep(step));
    if (wider.size() < 2) break;
    step = NextStep(step);
    ticks = std::move(wider);
  }
  return ticks;
}

double WidestLabel(const std::vector<AxisTick>& ticks, double font_size) {
  double widest = 0;
  for (const AxisTick& t : ticks) widest = std::max(widest, TextWidth(t.label, font_size));
  return widest;
}

void AppendTicks(std::string& out, const AxisLayout& axis, const std::vector<AxisTick>& ticks) {
  for (const AxisTick& t : ticks) {
    if (axis.horizontal) {
      out += LineElement(axis.tick_class, t.at, axis.edge, t.at, axis.edge + kTickLength);
      out += TextElement(
          t.at, axis.edge + kTickLength + axis.font_size + 2, t.label,
          "class=\"" + std::string(axis.label_class) + "\" stroke=\"none\" text-anchor=\"middle\"");
    } else {
      out += LineElement(axis.tick_class, axis.edge - kTickLength, t.at, axis.edge, t.at);
      out += TextElement(
          axis.edge - kTickLength - kLabelGap, t.at + 0.35 * axis.font_size, t.label,
          "class=\"" + std::string(axis.label_class) + "\" stroke=\"none\" text-anchor=\"end\"");
    }
  }
}

}  // namespace tochki
