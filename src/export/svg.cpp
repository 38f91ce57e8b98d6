// SPDX-FileCopyrightText: 2026 The tochki developers
// SPDX-License-Identifier: MIT
#include "export/svg.h"

#include <algorithm>
#include <cmath>
#include <span>
#include <string_view>
#include <utility>

#include "base/cp866.h"
#include "export/estimate.h"
#include "export/number_text.h"
#include "export/plane_window.h"
#include "export/staged_text.h"
#include "export/svg_draw.h"
#include "export/svg_running.h"
#include "export/text_width.h"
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

// The page's width, the room for the scatter plot (its box fits the
// window's shape within it, its left edge moved right for wide labels), the
// legend beside it and the running estimate's panel below, in pixels.
constexpr double kWidth = 1100;
constexpr double kPlotLeftMin = 70, kPlotTop = 56, kPlotRightMax = 605, kPlotHeightMax = 500;
constexpr double kLegendLeft = 645, kLegendRight = 1085;
constexpr double kFontSize = 12, kAxisFontSize = 11, kAxisNameSize = 13, kTitleSize = 17;
constexpr double kRunningHeight = 190;

constexpr const char* kDiscFill = "fill=\"#CC79A7\" fill-opacity=\"0.15\"";
constexpr const char* kDiscStroke =
    "stroke=\"#555555\" stroke-width=\"1.5\" stroke-dasharray=\"4 3\"";
constexpr const char* kRectangleStyle =
    "fill=\"#F2F2F2\" stroke=\"#999999\" stroke-dasharray=\"6 4\"";
constexpr const char* kTriangleStyle =
    "fill=\"none\" stroke=\"#000000\" stroke-width=\"1.5\" stroke-linejoin=\"round\"";

// The plot's window, the part of the plane its box shows, the box on the
// page and the scale in pixels per unit: the window's centre at the box's.
struct PlotPlacement {
  PlaneWindow window;
  double scale = 1;
  double left = kPlotLeftMin, top = kPlotTop, width = 0, height = 0;
  double Bottom() const { return top + height; }
  double X(double x) const { return left + width / 2 + (x - window.cx) * scale; }
  double Y(double y) const { return top + height / 2 - (y - window.cy) * scale; }
};

// The window at the largest scale that fits it, the box's left edge at
// `left`; the box takes the window's shape.
PlotPlacement Fit(const PlaneWindow& w, double left) {
  PlotPlacement v;
  v.window = w;
  v.left = left;
  v.scale = std::min((kPlotRightMax - left) / w.width, kPlotHeightMax / w.height);
  v.width = w.width * v.scale;
  v.height = w.height * v.scale;
  return v;
}

AxisLayout XAxis(const PlotPlacement& v) {
  return {.lo = v.window.Left(),
          .hi = v.window.Right(),
          .map = {v.window.cx, v.left + v.width / 2, v.scale},
          .horizontal = true,
          .edge = v.Bottom(),
          .tick_class = "tick-x",
          .label_class = "label-x",
          .font_size = kAxisFontSize,
          .min_at = 4,
          .max_at = kLegendLeft - 10};
}

AxisLayout YAxis(const PlotPlacement& v) {
  return {.lo = v.window.Bottom(),
          .hi = v.window.Top(),
          .map = {v.window.cy, v.top + v.height / 2, -v.scale},
          .horizontal = false,
          .edge = v.left,
          .tick_class = "tick-y",
          .label_class = "label-y",
          .font_size = kAxisFontSize};
}

// The plot placed with its ticks: the box's left edge leaves room for the
// y labels and the axis's name before them.
struct PlotLayout {
  PlotPlacement v;
  std::vector<AxisTick> x_ticks, y_ticks;
  double y_name_right = 0;  // where the name "y" ends
};

PlotLayout LayOut(const RegionShape& shape) {
  const PlaneWindow w = RegionWindow(shape);
  const double name_room = 8 + TextWidth("y", kAxisNameSize) + 4;
  PlotLayout l;
  double left = kPlotLeftMin;
  // The labels depend on the scale, the scale on the room the labels
  // leave: a wider margin each time, until the labels fit in it.
  for (int k = 0; k < 4; ++k) {
    l.v = Fit(w, left);
    l.y_ticks = AxisTicks(YAxis(l.v));
    const double need = kTickLength + kLabelGap + WidestLabel(l.y_ticks, kAxisFontSize) + name_room;
    if (need <= left) break;
    left = need;
  }
  l.x_ticks = AxisTicks(XAxis(l.v));
  l.y_name_right =
      std::max(l.v.left - kTickLength - kLabelGap - WidestLabel(l.y_ticks, kAxisFontSize) - 8,
               TextWidth("y", kAxisNameSize) + 2);
  return l;
}

// A text at (x, y) no wider than `room`: in `size`, or smaller where it
// would be wider.
void FittedText(std::string& out, double x, double y, std::string_view body, double room,
                double size, std::string attributes = {}) {
  const double width = TextWidth(body, size);
  if (width > room) size *= room / width;
  if (!attributes.empty()) attributes += ' ';
  AppendPieces(attributes, "font-size=\"", Pixel{size}, "\"");
  AppendText(out, x, y, body, attributes);
}

// A line of the legend from x, within its right edge.
void LegendText(std::string& out, double x, double y, std::string_view body,
                std::string attributes = {}, double size = kFontSize) {
  FittedText(out, x, y, body, kLegendRight - x, size, std::move(attributes));
}

void AppendTriangle(std::string& out, std::string_view cls, double left, double base, double right,
                    double apex_y) {
  AppendPieces(out, "<polygon class=\"", cls, "\" points=\"", Pixel{left}, ",", Pixel{base}, " ",
               Pixel{right}, ",", Pixel{base}, " ", Pixel{(left + right) / 2}, ",", Pixel{apex_y},
               "\" ", kTriangleStyle, "/>\n");
}

// The plot's frame, ticks on its lower and left edges, their labels, and the
// names of the axes.
void Axes(std::string& out, const PlotLayout& l) {
  const PlotPlacement& v = l.v;
  AppendRect(out, "frame", v.left, v.top, v.width, v.height, "fill=\"none\" stroke=\"#444444\"");
  AppendPieces(out, "<g class=\"ticks\" fill=\"#222222\" stroke=\"#444444\" font-size=\"",
               Pixel{kAxisFontSize}, "\">\n");
  AppendTicks(out, XAxis(v), l.x_ticks);
  AppendTicks(out, YAxis(v), l.y_ticks);
  out += "</g>\n";
  AppendText(out, v.left + v.width / 2, v.Bottom() + 36, "x",
             "font-size=\"13\" font-style=\"italic\" text-anchor=\"middle\"");
  AppendText(out, l.y_name_right, v.top + v.height / 2, "y",
             "font-size=\"13\" font-style=\"italic\" text-anchor=\"end\"");
}

// The disc of radius Rc about (Xc, Yc): a circle, or, when it reaches past
// every corner of the view, the whole plot (not a circle of unbounded size).
void Disc(std::string& out, const RegionShape& shape, const PlotPlacement& v) {
  if (!shape.HasDisc()) return;
  const double xc = shape.centre.x, yc = shape.centre.y, rc = shape.radius;
  const double dx = std::max(xc - v.window.Left(), v.window.Right() - xc);
  const double dy = std::max(yc - v.window.Bottom(), v.window.Top() - yc);
  if (rc >= std::hypot(dx, dy)) {
    AppendRect(out, "disc", v.left, v.top, v.width, v.height, kDiscFill);
    return;
  }
  AppendPieces(out, "<circle class=\"disc\" cx=\"", Pixel{v.X(xc)}, "\" cy=\"", Pixel{v.Y(yc)},
               "\" r=\"", Pixel{rc * v.scale}, "\" ", kDiscFill, " ", kDiscStroke, "/>\n");
}

// A dot of radius 3.5: `<circle cx="x" cy="y" r="3.50"/>`, at most kDotMax
// bytes.
constexpr size_t kDotMax = 64;

void PutDot(StagedText& out, double x, double y) {
  char* at = out.Room(kDotMax);
  at = Put(at, "<circle cx=\"");
  at += PixelChars(x, at);
  at = Put(at, "\" cy=\"");
  at += PixelChars(y, at);
  at = Put(at, "\" r=\"3.50\"/>\n");
  out.Done(at);
}

// The dots of the points with this verdict, in a group of its colour.
void PutVerdictDots(StagedText& out, const RunState& s, const PlotPlacement& v, uint8_t verdict) {
  out.Piece("<g class=\"verdict-" + std::to_string(verdict) + "\" fill=\"" +
            ColourText(kVerdictColours[verdict]) + "\">\n");
  const uint16_t count = PointCount(s);
  for (uint16_t k = 1; k <= count; ++k) {
    const Dot& p = s.Tochka[k];
    if (p.Flag == verdict) PutDot(out, v.X(p.X.ToDouble()), v.Y(p.Y.ToDouble()));
  }
  out.Piece("</g>\n");
}

// The sampling rectangle, the disc, the points and the triangle, in that
// order (the triangle's edges stay visible over the dots), all clipped to
// the plot. The triangle is drawn for a positive side only: with a side of
// 0 or below the region holds no triangle.
void Plot(std::string& out, const RunState& s, const RegionShape& shape, const PlotPlacement& v) {
  AppendPieces(out, "<defs><clipPath id=\"plot\"><rect x=\"", Pixel{v.left}, "\" y=\"",
               Pixel{v.top}, "\" width=\"", Pixel{v.width}, "\" height=\"", Pixel{v.height},
               "\"/></clipPath></defs>\n<g clip-path=\"url(#plot)\">\n");
  const SamplingRectangle& r = shape.rectangle;
  const double x0 = v.X(r.Left()), x1 = v.X(r.Right());
  const double y0 = v.Y(r.Bottom()), y1 = v.Y(r.Top());
  AppendRect(out, "sampling", x0, y1, x1 - x0, y0 - y1, kRectangleStyle);
  Disc(out, shape, v);
  StagedText dots(out);
  for (uint8_t verdict = 0; verdict < 3; ++verdict) PutVerdictDots(dots, s, v, verdict);
  dots.Flush();
  if (shape.triangle) {
    const auto& [left, right, apex] = *shape.triangle;
    AppendTriangle(out, "triangle", v.X(left.x), v.Y(left.y), v.X(right.x), v.Y(apex.y));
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
  AppendText(out, kLegendLeft, y, "Точки по вердиктам", "font-size=\"13\"");
  y += 24;
  for (size_t verdict = 0; verdict < 3; ++verdict, y += 24) {
    AppendPieces(out, "<g class=\"legend-", std::to_string(verdict), "\">\n<circle cx=\"",
                 Pixel{kLegendLeft + 6}, "\" cy=\"", Pixel{y - 4}, "\" r=\"5\" fill=\"",
                 ColourText(kVerdictColours[verdict]), "\"/>\n");
    AppendText(out, kLegendLeft + 18, y, cp866::ToUtf8(kVerdictNames[verdict]));
    AppendText(out, kLegendRight - 62, y, std::to_string(e.verdicts[verdict]),
               "class=\"count\" text-anchor=\"end\"");
    const std::string share =
        e.count > 0 ? FixedText(100.0 * e.verdicts[verdict] / e.count, 1) + " %" : "—";
    AppendText(out, kLegendRight, y, share, "class=\"share\" text-anchor=\"end\"");
    out += "</g>\n";
  }
  return y;
}

// The region's parts: the triangle's outline, the disc, the sampling
// rectangle, each with the inputs that make it; the disc's centre on a line
// of its own where one line would not fit.
double ShapeEntries(std::string& out, const RunState& s, double y) {
  AppendText(out, kLegendLeft, y, "Область: треугольник без круга", "font-size=\"13\"");
  y += 24;
  const double icon = kLegendLeft + 1, text = kLegendLeft + 28;
  out += "<g class=\"legend-triangle\">\n";
  AppendTriangle(out, "", icon, y, icon + 20, y - 15);
  LegendText(out, text, y, "треугольник со стороной a = " + RealText(s.a));
  out += "</g>\n";
  y += 24;
  AppendPieces(out, "<g class=\"legend-disc\">\n<circle cx=\"", Pixel{icon + 10}, "\" cy=\"",
               Pixel{y - 5}, "\" r=\"8\" ", kDiscFill, " ", kDiscStroke, "/>\n");
  const std::string disc = "круг радиуса Rc = " + RealText(s.Rc);
  const std::string centre = "с центром (" + RealText(s.Xc) + "; " + RealText(s.Yc) + ")";
  if (TextWidth(disc + " " + centre, kFontSize) <= kLegendRight - text) {
    LegendText(out, text, y, disc + " " + centre);
  } else {
    LegendText(out, text, y, disc);
    y += 18;
    LegendText(out, text, y, centre);
  }
  out += "</g>\n";
  y += 24;
  out += "<g class=\"legend-rectangle\">\n";
  AppendRect(out, "", icon, y - 14, 20, 14, kRectangleStyle);
  LegendText(out, text, y, "прямоугольник, из которого взяты точки");
  out += "</g>\n";
  return y + 24;
}

// The exact area: five significant digits, or the estimate's decimals
// where those are more; plain where the estimate's numbers are, else with
// a power of ten of its own.
std::string ExactText(const AreaEstimate& e, double estimate_resolution) {
  if (e.exact == 0) return "0";
  const double resolution = std::min(PowerOfTenBelow(e.exact) / 10000, estimate_resolution);
  const double values[] = {e.exact, e.estimate, e.low, e.high, e.rectangle_area};
  std::string text = CommonDecimals(values, resolution)[0];
  if (text.find("×10") == std::string::npos) return text;
  // With a power of ten, its own: "6.5998×10⁻⁶¹", not "0.65998×10⁻⁶⁰".
  return CommonDecimals(std::span(values, 1), PowerOfTenBelow(e.exact) / 10000)[0];
}

// The area of the region as the points estimate it, with the two ends of
// its 95 % interval (the Wilson interval is not symmetric about the
// estimate, so no "±"), beside the exact area. The estimate and its
// interval with the same decimals, to two significant digits of the
// interval's half-width; the interval on a line of its own where one line
// would not fit.
double AreaEntries(std::string& out, const AreaEstimate& e, double y) {
  const double resolution = e.count > 0 && e.half_width > 0
                                ? PowerOfTenBelow(e.half_width) / 10
                                : PowerOfTenBelow(std::max(e.rectangle_area, e.exact)) / 1000;
  const double values[] = {e.estimate, e.low, e.high, e.rectangle_area};
  const std::vector<std::string> t = CommonDecimals(values, resolution);
  AppendText(out, kLegendLeft, y, "Площадь области", "font-size=\"13\"");
  y += 24;
  if (e.count == 0) {
    AppendText(out, kLegendLeft, y, "по точкам: нет точек", "class=\"estimate\"");
  } else {
    const std::string estimate = "по точкам: " + t[0];
    const std::string interval = "95 %: " + t[1] + " … " + t[2];
    if (TextWidth(estimate + " (" + interval + ")", kFontSize) <= kLegendRight - kLegendLeft) {
      AppendText(out, kLegendLeft, y, estimate + " (" + interval + ")", "class=\"estimate\"");
    } else {
      LegendText(out, kLegendLeft, y, estimate, "class=\"estimate\"");
      y += 18;
      LegendText(out, kLegendLeft + 12, y, interval, "class=\"interval\"");
    }
    y += 18;
    LegendText(out, kLegendLeft + 12, y,
               "= " + std::to_string(e.in_region) + " / " + std::to_string(e.count) + " × " + t[3],
               "class=\"estimate-detail\"", kAxisFontSize);
    y += 15;
    AppendText(out, kLegendLeft + 12, y, "(доля точек 1 и 2 × площадь прямоугольника)",
               "font-size=\"11\"");
  }
  y += 24;
  LegendText(out, kLegendLeft, y, "точно: " + ExactText(e, resolution), "class=\"exact\"");
  if (e.standard_error_at_exact == 0) return y;  // no points, or no region or nothing but region
  y += 22;
  // Two decimals: a fraction takes the genitive singular in Russian,
  // whatever its value.
  const double z[] = {e.gap_in_standard_errors};
  const std::string gap = CommonDecimals(z, 0.01)[0];
  LegendText(out, kLegendLeft, y,
             "отклонение: " + std::string(e.gap_in_standard_errors > 0 ? "+" : "") + gap +
                 " стандартной ошибки",
             "class=\"standard-errors\"");
  return y;
}

// The legend; the baseline of its last line.
double Legend(std::string& out, const RunState& s, const AreaEstimate& e) {
  out += "<g class=\"legend\" fill=\"#222222\">\n";
  double y = VerdictEntries(out, e, kPlotTop + 14);
  y = ShapeEntries(out, s, y + 12);
  y = AreaEntries(out, e, y + 12);
  out += "</g>\n";
  return y;
}

}  // namespace

std::string SvgText(const RunRecord& run) {
  const RunState& s = run.state;
  const RegionShape shape = ShapeOf(s);
  const PlotLayout layout = LayOut(shape);
  const AreaEstimate e = EstimateArea(run);
  const std::string caption = "tochki " + std::string(run.version) + " · " + RunInputsText(run);
  const std::string title =
      "Площадь треугольника без круга методом Монте-Карло, точек: " + std::to_string(e.count);
  std::string legend;
  const double legend_end = Legend(legend, s, e);
  // The running panel under the plot's x axis and the legend, whichever
  // ends lower; the page ends under its axis, with the caption.
  const double running_top = std::max(layout.v.Bottom() + 88, legend_end + 56);
  const PanelBox running = {kPlotLeftMin, running_top, kWidth - kPlotLeftMin - 15, kRunningHeight};
  const double height = std::ceil(running.Bottom() + 82);
  const std::string size =
      "width=\"" + PixelText(kWidth) + "\" height=\"" + PixelText(height) + "\"";
  std::string out;
  out.reserve(8192 + s.max * size_t{110});
  out += "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
  out += "<svg xmlns=\"http://www.w3.org/2000/svg\" " + size + " viewBox=\"0 0 " +
         PixelText(kWidth) + " " + PixelText(height) +
         "\" font-family=\"DejaVu Sans, Liberation Sans, Arial, sans-serif\" font-size=\"12\">\n";
  out += "<title>" + Escaped(title + ". " + caption) + "</title>\n";
  out += "<rect " + size + " fill=\"#FFFFFF\"/>\n";
  FittedText(out, kPlotLeftMin, 32, title, kWidth - kPlotLeftMin - 15, kTitleSize,
             "class=\"title\" fill=\"#222222\"");
  Plot(out, s, shape, layout.v);
  Axes(out, layout);
  out += legend;
  AppendRunningPanel(out, run, e, running);
  FittedText(out, kPlotLeftMin, height - 14, caption, kWidth - kPlotLeftMin - 15, kFontSize,
             "class=\"caption\"");
  out += "</svg>\n";
  return out;
}

}  // namespace tochki
