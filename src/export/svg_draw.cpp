// SPDX-FileCopyrightText: 2026 The tochki developers
// SPDX-License-Identifier: MIT
#include "export/svg_draw.h"

#include <algorithm>
#include <array>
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

namespace {

// Whether XML keeps the byte as it is: not one of the five markup
// characters, nor a control character that XML 1.0 does not allow.
constexpr bool KeptAsIs(unsigned char c) {
  switch (c) {
    case '<':
    case '>':
    case '&':
    case '"':
    case '\'':
      return false;
    default:
      return c >= 0x20 || c == '\t' || c == '\n';
  }
}

// What a byte not kept as it is becomes: a markup character its entity, a
// control character nothing (it is dropped).
constexpr std::string_view Replacement(unsigned char c) {
  switch (c) {
    case '<':
      return "&lt;";
    case '>':
      return "&gt;";
    case '&':
      return "&amp;";
    case '"':
      return "&quot;";
    case '\'':
      return "&apos;";
    default:
      return "";
  }
}

// KeptAsIs for each byte: the runs of them are appended whole.
constexpr std::array<bool, 256> kKept = [] {
  std::array<bool, 256> kept{};
  for (int c = 0; c < 256; ++c) kept[c] = KeptAsIs(static_cast<unsigned char>(c));
  return kept;
}();

}  // namespace

void AppendEscaped(std::string& out, std::string_view text) {
  size_t kept = 0;  // where the run of bytes kept as they are starts
  for (size_t i = 0; i < text.size(); ++i) {
    const auto c = static_cast<unsigned char>(text[i]);
    if (kKept[c]) continue;
    out.append(text.substr(kept, i - kept)).append(Replacement(c));
    kept = i + 1;
  }
  out.append(text.substr(kept));
}

std::string Escaped(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  AppendEscaped(out, text);
  return out;
}

void AppendPixel(std::string& out, double v) {
  char text[kPixelMax];
  out.append(text, static_cast<size_t>(PixelChars(v, text)));
}

namespace {

void AppendLine(std::string& out, std::string_view cls, double x1, double y1, double x2,
                double y2) {
  AppendPieces(out, "<line class=\"", cls, "\" x1=\"", Pixel{x1}, "\" y1=\"", Pixel{y1}, "\" x2=\"",
               Pixel{x2}, "\" y2=\"", Pixel{y2}, "\"/>\n");
}

}  // namespace

void AppendRect(std::string& out, std::string_view cls, double x, double y, double width,
                double height, std::string_view style) {
  AppendPieces(out, "<rect class=\"", cls, "\" x=\"", Pixel{x}, "\" y=\"", Pixel{y}, "\" width=\"",
               Pixel{width}, "\" height=\"", Pixel{height}, "\" ", style, "/>\n");
}

void AppendText(std::string& out, double x, double y, std::string_view body,
                std::string_view attributes) {
  AppendPieces(out, "<text x=\"", Pixel{x}, "\" y=\"", Pixel{y}, "\"");
  if (!attributes.empty()) AppendPieces(out, " ", attributes);
  out += '>';
  AppendEscaped(out, body);
  out += "</text>\n";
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
  const std::string label_attributes = "class=\"" + std::string(axis.label_class) +
                                       "\" stroke=\"none\" text-anchor=\"" +
                                       (axis.horizontal ? "middle" : "end") + "\"";
  for (const AxisTick& t : ticks) {
    if (axis.horizontal) {
      AppendLine(out, axis.tick_class, t.at, axis.edge, t.at, axis.edge + kTickLength);
      AppendText(out, t.at, axis.edge + kTickLength + axis.font_size + 2, t.label,
                 label_attributes);
    } else {
      AppendLine(out, axis.tick_class, axis.edge - kTickLength, t.at, axis.edge, t.at);
      AppendText(out, axis.edge - kTickLength - kLabelGap, t.at + 0.35 * axis.font_size, t.label,
                 label_attributes);
    }
  }
}

}  // namespace tochki
