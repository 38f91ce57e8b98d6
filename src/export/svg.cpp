// SPDX-FileCopyrightText: 2026 The tochki developers
// SPDX-License-Identifier: MIT
#include "export/svg.h"

#include <algorithm>
#include <cmath>
#include <string_view>
#include <utility>

#include "base/cp866.h"
#include "export/estimate.h"
#include "export/number_text.h"
#include "export/plane_window.h"
#include "export/svg_draw.h"
#include "export/svg_running.h"
#include "export/verdict_colours.h"
#include "real/shortest.h"
#include "run/region_shape.h"
#include "run/verdict.h"

namespace tochki {
namespace {

// "Xc=... Yc=... Rc=... a=... count=... seed=...": the inputs and the
// seed, for the caption, each Real as its shortest text.
std::string RunInputsText(const RunRecord& run) {
  const RunState& s = run.state;
  std::string text;
  for (const auto& [name, value] : {std::pair{"Xc=", s.Xc}, std::pair{" Yc=", s.Yc},
                                    std::pair{" Rc=", s.Rc}, std::pair{" a=", s.a}}) {
    text.append(name);
    char number[kShortestMax];
    text.append(number, static_cast<size_t>(ShortestChars(value, number)));
  }
  text.append(" count=");
  text.append(std::to_string(s.max));
  text.append(" seed=");
  text.append(std::to_string(run.seed));
  return text;
}

// The page, the scatter plot, the legend beside it and the running
// estimate's panel below, in pixels.
constexpr int kWidth = 1100, kHeight = 940;
constexpr double kPlotLeft = 70, kPlotTop = 56, kPlotWidth = 540, kPlotHeight = 500;
constexpr double kPlotBottom = kPlotTop + kPlotHeight;
constexpr double kLegendLeft = 645, kLegendRight = 1085;
constexpr PanelBox kRunningBox = {70, 668, 1015, 190};
constexpr double kDotRadius = 3.5;

constexpr const char* kDiscFill = "fill=\"#CC79A7\" fill-opacity=\"0.15\"";
constexpr const char* kDiscStroke =
    "stroke=\"#555555\" stroke-width=\"1.5\" stroke-dasharray=\"4 3\"";
constexpr const char* kRectangleStyle =
    "fill=\"#F2F2F2\" stroke=\"#999999\" stroke-dasharray=\"6 4\"";
constexpr const char* kTriangleStyle =
    "fill=\"none\" stroke=\"#000000\" stroke-width=\"1.5\" stroke-linejoin=\"round\"";

// The plot's window, the part of the plane its box shows, and its scale in
// pixels per unit: the window's centre at the box's centre.
struct PlotPlacement {
  PlaneWindow window;
  double scale = 1;
  double X(double x) const { return kPlotLeft + kPlotWidth / 2 + (x - window.cx) * scale; }
  double Y(double y) const { return kPlotTop + kPlotHeight / 2 - (y - window.cy) * scale; }
};

// The sampling window (plane_window.h) at the scale that fits it both
// ways; its floor also keeps the tick labels apart in double precision.
PlotPlacement PlaceWindow(const RegionShape& shape) {
  const PlaneWindow w = SamplingWindow(shape);
  PlotPlacement v;
  v.scale = std::min(kPlotWidth / w.width, kPlotHeight / w.height);
  v.window = {w.cx, w.cy, kPlotWidth / v.scale, kPlotHeight / v.scale};
  return v;
}

std::string Triangle(std::string_view cls, double left, double base, double right, double apex_y) {
  return "<polygon class=\"" + std::string(cls) + "\" points=\"" + PixelText(left) + "," +
         PixelText(base) + " " + PixelText(right) + "," + PixelText(base) + " " +
         PixelText((left + right) / 2) + "," + PixelText(apex_y) + "\" " + kTriangleStyle + "/>\n";
}

// The plot's frame, ticks on its lower and left edges, their labels, and the
// names of the axes.
void Axes(std::string& out, const PlotPlacement& v) {
  out += Rect("frame", kPlotLeft, kPlotTop, kPlotWidth, kPlotHeight,
              "fill=\"none\" stroke=\"#444444\"");
  out += "<g class=\"ticks\" fill=\"#222222\" stroke=\"#444444\" font-size=\"11\">\n";
  AppendTicks(out, {.lo = v.window.Left(),
                    .hi = v.window.Right(),
                    .map = {v.window.cx, kPlotLeft + kPlotWidth / 2, v.scale},
                    .horizontal = true,
                    .edge = kPlotBottom,
                    .tick_class = "tick-x",
                    .label_class = "label-x"});
  AppendTicks(out, {.lo = v.window.Bottom(),
                    .hi = v.window.Top(),
                    .map = {v.window.cy, kPlotTop + kPlotHeight / 2, -v.scale},
                    .horizontal = false,
                    .edge = kPlotLeft,
                    .tick_class = "tick-y",
                    .label_class = "label-y"});
  out += "</g>\n";
  out += TextElement(kPlotLeft + kPlotWidth / 2, kPlotBottom + 36, "x",
                     "font-size=\"13\" font-style=\"italic\" text-anchor=\"middle\"");
  out += TextElement(kPlotLeft - 58, kPlotTop + kPlotHeight / 2, "y",
                     "font-size=\"13\" font-style=\"italic\"");
}

// The disc of radius Rc about (Xc, Yc): a circle, or, when it reaches past
// every corner of the view, the whole plot (not a circle of unbounded size).
void Disc(std::string& out, const RegionShape& shape, const PlotPlacement& v) {
  if (!shape.HasDisc()) return;
  const double xc = shape.centre.x, yc = shape.centre.y, rc = shape.radius;
  const double dx = std::max(xc - v.window.Left(), v.window.Right() - xc);
  const double dy = std::max(yc - v.window.Bottom(), v.window.Top() - yc);
  if (rc >= std::hypot(dx, dy)) {
    out += Rect("disc", kPlotLeft, kPlotTop, kPlotWidth, kPlotHeight, kDiscFill);
    return;
  }
  out += "<circle class=\"disc\" cx=\"" + PixelText(v.X(xc)) + "\" cy=\"" + PixelText(v.Y(yc)) +
         "\" r=\"" + PixelText(rc * v.scale) + "\" " + kDiscFill + " " + kDiscStroke + "/>\n";
}

// `<circle cx="x" cy="y` and `tail`, the radius and the element's end.
void AppendDot(std::string& out, double x, double y, std::string_view tail) {
  static constexpr std::string_view kCx = "<circle cx=\"", kCy = "\" cy=\"";
  char text[64];
  char* at = std::copy(kCx.begin(), kCx.end(), text);
  at += PixelChars(x, at);
  at = std::copy(kCy.begin(), kCy.end(), at);
  at += PixelChars(y, at);
  out.append(text, static_cast<size_t>(at - text)).append(tail);
}

// The sampling rectangle, the disc, the points and the triangle, in that
// order (the triangle's edges stay visible over the dots), all clipped to
// the plot. The triangle is drawn for a positive side only: with a side of
// 0 or below the region holds no triangle.
void Plot(std::string& out, const RunState& s, const RegionShape& shape, const PlotPlacement& v) {
  out += "<defs><clipPath id=\"plot\"><rect x=\"" + PixelText(kPlotLeft) + "\" y=\"" +
         PixelText(kPlotTop) + "\" width=\"" + PixelText(kPlotWidth) + "\" height=\"" +
         PixelText(kPlotHeight) + "\"/></clipPath></defs>\n<g clip-path=\"url(#plot)\">\n";
  const SamplingRectangle& r = shape.rectangle;
  const double x0 = v.X(r.Left()), x1 = v.X(r.Right());
  const double y0 = v.Y(r.Bottom()), y1 = v.Y(r.Top());
  out += Rect("sampling", x0, y1, x1 - x0, y0 - y1, kRectangleStyle);
  Disc(out, shape, v);
  const uint16_t count = std::min(s.max, PointTable::kSize);
  // A dot a point, written whole into a buffer and appended at once.
  const std::string tail = "\" r=\"" + PixelText(kDotRadius) + "\"/>\n";
  out.reserve(out.size() + size_t{count} * 48);
  for (uint8_t verdict = 0; verdict < 3; ++verdict) {
    out += "<g class=\"verdict-" + std::to_string(verdict) + "\" fill=\"";
    out += ColourText(kVerdictColours[verdict]);
    out += "\">\n";
    for (uint16_t k = 1; k <= count; ++k) {
      const Dot& p = s.Tochka[k];
      if (p.Flag != verdict) continue;
      AppendDot(out, v.X(p.X.ToDouble()), v.Y(p.Y.ToDouble()), tail);
    }
    out += "</g>\n";
  }
  if (shape.triangle) {
    const auto& [left, right, apex] = *shape.triangle;
    out += Triangle("triangle", v.X(left.x), v.Y(left.y), v.X(right.x), v.Y(apex.y));
  }
  out += "</g>\n";
}

// A Real's shortest text with a true minus sign, in the mantissa and in
// the exponent.
std::string RealText(Real value) {
  return WithTrueMinus(ShortestText(value));
}

// Each verdict's dot, menu line, count and share of the points.
double VerdictEntries(std::string& out, const AreaEstimate& e, double y) {
  out += TextElement(kLegendLeft, y, "Точки по вердиктам", "font-size=\"13\"");
  y += 24;
  for (size_t verdict = 0; verdict < 3; ++verdict, y += 24) {
    out += "<g class=\"legend-" + std::to_string(verdict) + "\">\n";
    out += "<circle cx=\"" + PixelText(kLegendLeft + 6) + "\" cy=\"" + PixelText(y - 4) +
           "\" r=\"5\" fill=\"";
    out += ColourText(kVerdictColours[verdict]);
    out += "\"/>\n";
    std::string name;
    cp866::AppendUtf8(kVerdictNames[verdict], name);
    out += TextElement(kLegendLeft + 18, y, name);
    out += TextElement(kLegendRight - 62, y, std::to_string(e.verdicts[verdict]),
                       "class=\"count\" text-anchor=\"end\"");
    const std::string share =
        e.count > 0 ? FixedText(100.0 * e.verdicts[verdict] / e.count, 1) + " %" : "—";
    out += TextElement(kLegendRight, y, share, "class=\"share\" text-anchor=\"end\"");
    out += "</g>\n";
  }
  return y;
}

// The region's parts: the triangle's outline, the disc, the sampling
// rectangle, each with the inputs that make it.
double ShapeEntries(std::string& out, const RunState& s, double y) {
  out += TextElement(kLegendLeft, y, "Область: треугольник без круга", "font-size=\"13\"");
  y += 24;
  const double icon = kLegendLeft + 1, text = kLegendLeft + 28;
  out += "<g class=\"legend-triangle\">\n" + Triangle("", icon, y, icon + 20, y - 15) +
         TextElement(text, y, "треугольник со стороной a = " + RealText(s.a)) + "</g>\n";
  y += 24;
  out += "<g class=\"legend-disc\">\n<circle cx=\"" + PixelText(icon + 10) + "\" cy=\"" +
         PixelText(y - 5) + "\" r=\"8\" " + kDiscFill + " " + kDiscStroke + "/>\n" +
         TextElement(text, y,
                     "круг радиуса Rc = " + RealText(s.Rc) + " с центром (" + RealText(s.Xc) +
                         "; " + RealText(s.Yc) + ")") +
         "</g>\n";
  y += 24;
  out += "<g class=\"legend-rectangle\">\n" + Rect("", icon, y - 14, 20, 14, kRectangleStyle) +
         TextElement(text, y, "прямоугольник, из которого взяты точки") + "</g>\n";
  return y + 24;
}

// The area of the region as the points estimate it, with its 95 %
// interval, beside the exact area; the numbers with the same decimals,
// to two significant digits of the interval's half-width (with no points,
// four of the larger area).
void AreaEntries(std::string& out, const AreaEstimate& e, double y) {
  const double resolution = e.count > 0 && e.half_width > 0
                                ? PowerOfTenBelow(e.half_width) / 10
                                : PowerOfTenBelow(std::max(e.rectangle_area, e.exact)) / 1000;
  const double values[] = {e.estimate, e.half_width, e.exact, e.low, e.high, e.rectangle_area};
  const std::vector<std::string> t = CommonDecimals(values, resolution);
  out += TextElement(kLegendLeft, y, "Площадь области", "font-size=\"13\"");
  y += 24;
  if (e.count == 0) {
    out += TextElement(kLegendLeft, y, "по точкам: нет точек", "class=\"estimate\"");
  } else {
    out += TextElement(kLegendLeft, y, "по точкам: " + t[0] + " ± " + t[1] + " (95 %)",
                       "class=\"estimate\"");
    y += 18;
    out += TextElement(kLegendLeft + 12, y,
                       "= " + std::to_string(e.in_region) + " / " + std::to_string(e.count) +
                           " × " + t[5] + ", интервал " + t[3] + " … " + t[4],
                       "class=\"estimate-detail\" font-size=\"11\"");
    y += 15;
    out += TextElement(kLegendLeft + 12, y, "(доля точек 1 и 2 × площадь прямоугольника)",
                       "font-size=\"11\"");
  }
  y += 24;
  out += TextElement(kLegendLeft, y, "точно: " + t[2], "class=\"exact\"");
  if (e.standard_error_at_exact == 0) return;  // no points, or no region or nothing but region
  y += 22;
  // Two decimals: a fraction takes the genitive singular in Russian,
  // whatever its value.
  const double z[] = {e.gap_in_standard_errors};
  const std::string gap = CommonDecimals(z, 0.01)[0];
  out += TextElement(kLegendLeft, y,
                     "отклонение: " + std::string(e.gap_in_standard_errors > 0 ? "+" : "") + gap +
                         " стандартной ошибки",
                     "class=\"standard-errors\"");
}

void Legend(std::string& out, const RunState& s, const AreaEstimate& e) {
  out += "<g class=\"legend\" fill=\"#222222\">\n";
  double y = VerdictEntries(out, e, kPlotTop + 14);
  y = ShapeEntries(out, s, y + 12);
  AreaEntries(out, e, y + 12);
  out += "</g>\n";
}

}  // namespace

std::string SvgText(const RunRecord& run) {
  const RunState& s = run.state;
  const RegionShape shape = ShapeOf(s);
  const PlotPlacement v = PlaceWindow(shape);
  const AreaEstimate e = EstimateArea(run);
  const std::string caption = "tochki " + std::string(run.version) + " · " + RunInputsText(run);
  const std::string title =
      "Площадь треугольника без круга методом Монте-Карло, точек: " + std::to_string(e.count);
  std::string out;
  out.reserve(8192 + s.max * size_t{110});
  out += "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
  out += "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + std::to_string(kWidth) +
         "\" height=\"" + std::to_string(kHeight) + "\" viewBox=\"0 0 " + std::to_string(kWidth) +
         " " + std::to_string(kHeight) +
         "\" font-family=\"DejaVu Sans, Liberation Sans, Arial, sans-serif\" font-size=\"12\">\n";
  out += "<title>" + Escaped(title + ". " + caption) + "</title>\n";
  out += "<rect width=\"" + std::to_string(kWidth) + "\" height=\"" + std::to_string(kHeight) +
         "\" fill=\"#FFFFFF\"/>\n";
  out += tochki::TextElement(kPlotLeft, 32, title,
                             "class=\"title\" font-size=\"17\" fill=\"#222222\"");
  Plot(out, s, shape, v);
  Axes(out, v);
  Legend(out, s, e);
  AppendRunningPanel(out, run, e, kRunningBox);
  out += tochki::TextElement(kPlotLeft, kHeight - 14, caption, "class=\"caption\"");
  out += "</svg>\n";
  return out;
}

}  // namespace tochki
