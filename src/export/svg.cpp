// SPDX-License-Identifier: MIT
#include "export/svg.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <numbers>

#include "base/cp866.h"
#include "base/digits.h"
#include "export/area.h"
#include "export/csv.h"
#include "run/verdict.h"

namespace tochki {
namespace {

using std::numbers::sqrt3;

// The page and the plot inside it, in pixels.
constexpr int kWidth = 1000, kHeight = 610;
constexpr double kPlotLeft = 70, kPlotTop = 30, kPlotWidth = 540, kPlotHeight = 500;
constexpr double kPlotBottom = kPlotTop + kPlotHeight;
constexpr double kLegendLeft = 640, kLegendRight = 985;
constexpr double kDotRadius = 3.5;

// Where the plot's centre lies in the plane, and pixels per unit.
struct View {
  double cx = 0, cy = 0, scale = 1;
  double X(double x) const { return kPlotLeft + kPlotWidth / 2 + (x - cx) * scale; }
  double Y(double y) const { return kPlotTop + kPlotHeight / 2 - (y - cy) * scale; }
  double Left() const { return cx - kPlotWidth / 2 / scale; }
  double Right() const { return cx + kPlotWidth / 2 / scale; }
  double Bottom() const { return cy - kPlotHeight / 2 / scale; }
  double Top() const { return cy + kPlotHeight / 2 / scale; }
};

// The sampling rectangle (mirrored below the base for a negative side) with
// a margin of a tenth on every side. A side of 0 leaves one point, so the
// view is then a square about it, two and a half radii wide, or 2 units
// without a radius. Either way the view is at least a billionth of the
// centre's magnitude wide: a Real has about 12 digits, so the points of a
// tiny triangle far from the origin fall on a grid that this still shows,
// and the tick labels stay apart in double precision.
View MakeView(const RunState& s) {
  const double xc = s.Xc.ToDouble(), yc = s.Yc.ToDouble();
  const double side = std::fabs(s.a.ToDouble()), rc = s.Rc.ToDouble();
  double width = 1.5 * side * 1.2;
  double height = side * sqrt3 / 2 * 1.2;
  View v;
  v.cx = xc;
  v.cy = s.a.Negative() ? yc - side * sqrt3 / 4 : yc + side * sqrt3 / 4;
  if (side == 0) width = height = rc > 0 ? 2.5 * rc : 2;
  const double floor = std::max(std::fabs(xc), std::fabs(yc)) * 1e-9;
  width = std::max(width, floor);
  height = std::max(height, floor);
  v.scale = std::min(kPlotWidth / width, kPlotHeight / height);
  return v;
}

}  // namespace

// A position in pixels, as printf's "%.2f" writes it: |v| x 100 rounded to
// the nearest integer, a tie to the even one, as printf rounds the exact
// value. The product in double, h, is that exact value rounded; its
// fraction is exact, and unless it is one half it lies on the same side of
// one half as the exact value's (the product's error is below half of h's
// last place, and one half is a multiple of that place). At one half the
// product's error, which std::fma gives exactly, says which way to go.
// Everything drawn lies in or near the page; the bound only keeps a number
// that is not from growing into a huge text (and v x 100 an integer of at
// most 53 bits). A picture has thousands of these.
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

namespace {

std::string Number(double v, int digits) {
  if (!std::isfinite(v)) v = 0;
  char buf[40];
  (void)std::snprintf(buf, sizeof buf, "%.*g", digits, v + 0.0);  // + 0.0: no "-0"
  return buf;
}

// XML character data and attribute values: the five markup characters as
// entities, and the control characters that XML 1.0 does not allow dropped.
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

// A tick step of 1, 2 or 5 times a power of ten, giving about five ticks
// over [lo, hi].
double TickStep(double lo, double hi) {
  const double rough = (hi - lo) / 5;
  const double unit = std::pow(10.0, std::floor(std::log10(rough)));
  const double f = rough / unit;
  return unit * (f < 1.5 ? 1 : f < 3.5 ? 2 : f < 7.5 ? 5 : 10);
}

// Enough significant digits to tell ticks `step` apart near max(|lo|, |hi|).
int TickDigits(double lo, double hi, double step) {
  const double big = std::max(std::fabs(lo), std::fabs(hi));
  const double d = std::floor(std::log10(big)) - std::floor(std::log10(step)) + 1;
  return static_cast<int>(std::clamp(d, 1.0, 17.0));
}

std::string Line(std::string_view cls, double x1, double y1, double x2, double y2) {
  return "<line class=\"" + std::string(cls) + "\" x1=\"" + PixelText(x1) + "\" y1=\"" +
         PixelText(y1) + "\" x2=\"" + PixelText(x2) + "\" y2=\"" + PixelText(y2) + "\"/>\n";
}

std::string Text(double x, double y, std::string_view body, std::string_view attributes = {}) {
  std::string t = "<text x=\"" + PixelText(x) + "\" y=\"" + PixelText(y) + "\"";
  if (!attributes.empty()) {
    t += ' ';
    t.append(attributes);
  }
  return t + ">" + Escaped(body) + "</text>\n";
}

// The plot's frame, ticks on its lower and left edges, their labels, and the
// names of the axes.
void Axes(std::string& out, const View& v) {
  out += "<rect class=\"frame\" x=\"" + PixelText(kPlotLeft) + "\" y=\"" + PixelText(kPlotTop) +
         "\" width=\"" + PixelText(kPlotWidth) + "\" height=\"" + PixelText(kPlotHeight) +
         "\" fill=\"none\" stroke=\"#444444\"/>\n";
  out += "<g class=\"ticks\" fill=\"#222222\" stroke=\"#444444\" font-size=\"11\">\n";
  struct Axis {
    double lo, hi;
    bool is_x;
  };
  for (const Axis& axis : {Axis{v.Left(), v.Right(), true}, Axis{v.Bottom(), v.Top(), false}}) {
    const double step = TickStep(axis.lo, axis.hi);
    const int digits = TickDigits(axis.lo, axis.hi, step);
    const double first = std::ceil(axis.lo / step);
    for (int k = 0; k <= 12 && (first + k) * step <= axis.hi; ++k) {
      const double value = (first + k) * step;
      const std::string label = Number(value, digits);
      if (axis.is_x) {
        const double x = v.X(value);
        out += Line("tick-x", x, kPlotBottom, x, kPlotBottom + 5);
        out += Text(x, kPlotBottom + 18, label,
                    "class=\"label-x\" stroke=\"none\" text-anchor=\"middle\"");
      } else {
        const double y = v.Y(value);
        out += Line("tick-y", kPlotLeft - 5, y, kPlotLeft, y);
        out += Text(kPlotLeft - 8, y + 4, label,
                    "class=\"label-y\" stroke=\"none\" text-anchor=\"end\"");
      }
    }
  }
  out += "</g>\n";
  out += Text(kPlotLeft + kPlotWidth / 2, kPlotBottom + 36, "x",
              "font-size=\"13\" font-style=\"italic\" text-anchor=\"middle\"");
  out += Text(kPlotLeft - 58, kPlotTop + kPlotHeight / 2, "y",
              "font-size=\"13\" font-style=\"italic\"");
}

// The disc of radius Rc about (Xc, Yc): a circle, or, when it reaches past
// every corner of the view, the whole plot (not a circle of unbounded size).
void Disc(std::string& out, const RunState& s, const View& v) {
  const double xc = s.Xc.ToDouble(), yc = s.Yc.ToDouble(), rc = s.Rc.ToDouble();
  if (!(rc > 0)) return;
  const double dx = std::max(xc - v.Left(), v.Right() - xc);
  const double dy = std::max(yc - v.Bottom(), v.Top() - yc);
  const std::string fill = "fill=\"#CC79A7\" fill-opacity=\"0.15\"";
  if (rc >= std::hypot(dx, dy)) {
    out += "<rect class=\"disc\" x=\"" + PixelText(kPlotLeft) + "\" y=\"" + PixelText(kPlotTop) +
           "\" width=\"" + PixelText(kPlotWidth) + "\" height=\"" + PixelText(kPlotHeight) + "\" " +
           fill + "/>\n";
    return;
  }
  out += "<circle class=\"disc\" cx=\"" + PixelText(v.X(xc)) + "\" cy=\"" + PixelText(v.Y(yc)) +
         "\" r=\"" + PixelText(rc * v.scale) + "\" " + fill +
         " stroke=\"#555555\" stroke-width=\"1.5\" stroke-dasharray=\"4 3\"/>\n";
}

// The sampling rectangle, the disc, the points and the triangle, in that
// order (the triangle's edges stay visible over the dots), all clipped to
// the plot. The triangle is drawn for a positive side only: with a side of
// 0 or below the region holds no triangle.
void Plot(std::string& out, const RunState& s, const View& v) {
  const double xc = s.Xc.ToDouble(), yc = s.Yc.ToDouble(), a = s.a.ToDouble();
  const double side = std::fabs(a), height = a * sqrt3 / 2;
  out += "<defs><clipPath id=\"plot\"><rect x=\"" + PixelText(kPlotLeft) + "\" y=\"" +
         PixelText(kPlotTop) + "\" width=\"" + PixelText(kPlotWidth) + "\" height=\"" +
         PixelText(kPlotHeight) + "\"/></clipPath></defs>\n<g clip-path=\"url(#plot)\">\n";
  const double x0 = v.X(xc - 0.75 * side), x1 = v.X(xc + 0.75 * side);
  const double y0 = v.Y(yc), y1 = v.Y(yc + height);
  out += "<rect class=\"sampling\" x=\"" + PixelText(x0) + "\" y=\"" + PixelText(std::min(y0, y1)) +
         "\" width=\"" + PixelText(x1 - x0) + "\" height=\"" + PixelText(std::fabs(y1 - y0)) +
         "\" fill=\"#F2F2F2\" stroke=\"#999999\" stroke-dasharray=\"6 4\"/>\n";
  Disc(out, s, v);
  const uint16_t count = std::min(s.max, PointTable::kSize);
  // A dot a point: appended piece by piece, with no temporary texts.
  const std::string radius = PixelText(kDotRadius);
  out.reserve(out.size() + size_t{count} * 48);
  for (uint8_t verdict = 0; verdict < 3; ++verdict) {
    out += "<g class=\"verdict-" + std::to_string(verdict) + "\" fill=\"";
    out += kVerdictColours[verdict];
    out += "\">\n";
    for (uint16_t k = 1; k <= count; ++k) {
      const Dot& p = s.Tochka[k];
      if (p.Flag != verdict) continue;
      out += "<circle cx=\"";
      out += PixelText(v.X(p.X.ToDouble()));
      out += "\" cy=\"";
      out += PixelText(v.Y(p.Y.ToDouble()));
      out += "\" r=\"";
      out += radius;
      out += "\"/>\n";
    }
    out += "</g>\n";
  }
  if (a > 0) {
    out += "<polygon class=\"triangle\" points=\"" + PixelText(v.X(xc - a / 2)) + "," +
           PixelText(v.Y(yc)) + " " + PixelText(v.X(xc + a / 2)) + "," + PixelText(v.Y(yc)) + " " +
           PixelText(v.X(xc)) + "," + PixelText(v.Y(yc + height)) +
           "\" fill=\"none\" stroke=\"#000000\" stroke-width=\"1.5\" stroke-linejoin=\"round\"/>\n";
  }
  out += "</g>\n";
}

// Each verdict's dot, menu line and count; then the area of the region as
// the points estimate it, (points with verdict 1 or 2) / max times the
// rectangle's area, beside the exact area.
void Legend(std::string& out, const RunRecord& run) {
  const RunState& s = run.state;
  const uint16_t count = std::min(s.max, PointTable::kSize);
  std::array<int, 3> counts{};
  for (uint16_t k = 1; k <= count; ++k) ++counts[s.Tochka[k].Flag % 3];
  out += "<g class=\"legend\" fill=\"#222222\">\n";
  out += Text(kLegendLeft, 48, "tochki " + std::string(run.version), "font-size=\"15\"");
  double y = 84;
  for (size_t verdict = 0; verdict < 3; ++verdict, y += 26) {
    out += "<g class=\"legend-" + std::to_string(verdict) + "\">\n";
    out += "<circle cx=\"" + PixelText(kLegendLeft + 6) + "\" cy=\"" + PixelText(y - 4) +
           "\" r=\"5\" fill=\"";
    out += kVerdictColours[verdict];
    out += "\"/>\n";
    std::string name;
    cp866::AppendUtf8(kVerdictNames[verdict], name);
    out += Text(kLegendLeft + 18, y, name);
    out += Text(kLegendRight, y, std::to_string(counts[verdict]),
                "class=\"count\" text-anchor=\"end\"");
    out += "</g>\n";
  }
  const double a = s.a.ToDouble();
  const double rectangle = SamplingRectangleArea(a);
  const int in_region = counts[1] + counts[2];
  const std::string estimate =
      count == 0 ? "нет точек"
                 : Number(in_region * rectangle / count, 6) + " = " + std::to_string(in_region) +
                       " / " + std::to_string(count) + " × " + Number(rectangle, 6);
  y += 20;
  out += Text(kLegendLeft, y, "Площадь области", "font-size=\"13\"");
  out += Text(kLegendLeft, y + 22, "по точкам (1 и 2): " + estimate, "class=\"estimate\"");
  out += Text(kLegendLeft, y + 40, "(доля точек × площадь прямоугольника)", "font-size=\"11\"");
  out += Text(kLegendLeft, y + 62, "точно: " + Number(RegionArea(a, s.Rc.ToDouble()), 6),
              "class=\"exact\"");
  out += "</g>\n";
}

}  // namespace

std::string SvgText(const RunRecord& run) {
  const RunState& s = run.state;
  const View v = MakeView(s);
  const std::string inputs = RunInputsText(run);
  std::string out;
  out.reserve(4096 + s.max * size_t{60});
  out += "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
  out += "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + std::to_string(kWidth) +
         "\" height=\"" + std::to_string(kHeight) + "\" viewBox=\"0 0 " + std::to_string(kWidth) +
         " " + std::to_string(kHeight) +
         "\" font-family=\"DejaVu Sans, Liberation Sans, Arial, sans-serif\" font-size=\"12\">\n";
  out += "<title>" + Escaped("tochki " + std::string(run.version) + ": " + inputs) + "</title>\n";
  out += "<rect width=\"" + std::to_string(kWidth) + "\" height=\"" + std::to_string(kHeight) +
         "\" fill=\"#FFFFFF\"/>\n";
  Plot(out, s, v);
  Axes(out, v);
  Legend(out, run);
  out += Text(kPlotLeft, kHeight - 12, inputs, "class=\"caption\"");
  out += "</svg>\n";
  return out;
}

}  // namespace tochki
