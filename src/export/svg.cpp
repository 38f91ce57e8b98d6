#include "export/svg.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "export/area.h"
#include "export/csv.h"

namespace tochki {
namespace {

constexpr double kSqrt3 = 1.7320508075688772;

// The page and the plot inside it, in pixels.
constexpr int kWidth = 1000, kHeight = 640;
constexpr double kPlotLeft = 70, kPlotTop = 30, kPlotWidth = 540, kPlotHeight = 500;
constexpr double kLegendLeft = 640, kLegendRight = 985;
constexpr double kDotRadius = 3;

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
// without a radius. Either way the view is at least a few million units in
// the last place of the centre wide, so that the ticks stay apart.
View MakeView(const RunState& s) {
  const double xc = s.Xc.ToDouble(), yc = s.Yc.ToDouble();
  const double side = std::fabs(s.a.ToDouble()), rc = s.Rc.ToDouble();
  double width = 1.5 * side, height = side * kSqrt3 / 2;
  View v;
  v.cx = xc;
  v.cy = s.a.Negative() ? yc - height / 2 : yc + height / 2;
  if (side == 0) {
    width = height = rc > 0 ? 2.5 * rc : 2;
  } else {
    width *= 1.2;
    height *= 1.2;
  }
  const double floor = std::max({std::fabs(xc), std::fabs(yc), 1e-300}) * 1e-9;
  width = std::max(width, floor);
  height = std::max(height, floor);
  v.scale = std::min(kPlotWidth / width, kPlotHeight / height);
  return v;
}

std::string Px(double v) {
  char buf[32];
  (void)std::snprintf(buf, sizeof buf, "%.2f", v);
  return buf;
}

std::string Number(double v, int digits) {
  char buf[40];
  (void)std::snprintf(buf, sizeof buf, "%.*g", digits, v + 0.0);  // no "-0"
  return buf;
}

std::string Escaped(std::string_view text) {
  std::string out;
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
      default:
        out += c;
    }
  }
  return out;
}

// A tick step of 1, 2 or 5 times a power of ten, giving four to ten ticks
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
  const int d = static_cast<int>(std::floor(std::log10(big)) - std::floor(std::log10(step))) + 1;
  return std::clamp(d, 1, 17);
}

void Axes(std::string& out, const View& v) {
  const double bottom = kPlotTop + kPlotHeight;
  out += "<g class=\"axes\" stroke=\"#444444\" fill=\"none\">\n";
  out += "<rect x=\"" + Px(kPlotLeft) + "\" y=\"" + Px(kPlotTop) + "\" width=\"" + Px(kPlotWidth) +
         "\" height=\"" + Px(kPlotHeight) + "\"/>\n";
  out += "</g>\n<g class=\"ticks\" fill=\"#222222\" font-size=\"11\">\n";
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
      const std::string label = Escaped(Number(value, digits));
      if (axis.is_x) {
        const std::string x = Px(v.X(value));
        out += "<line x1=\"" + x + "\" y1=\"" + Px(bottom) + "\" x2=\"" + x + "\" y2=\"" +
               Px(bottom + 5) + "\" stroke=\"#444444\"/>\n";
        out += "<text class=\"tick-x\" x=\"" + x + "\" y=\"" + Px(bottom + 18) +
               "\" text-anchor=\"middle\">" + label + "</text>\n";
      } else {
        const std::string y = Px(v.Y(value));
        out += "<line x1=\"" + Px(kPlotLeft - 5) + "\" y1=\"" + y + "\" x2=\"" + Px(kPlotLeft) +
               "\" y2=\"" + y + "\" stroke=\"#444444\"/>\n";
        out += "<text class=\"tick-y\" x=\"" + Px(kPlotLeft - 8) + "\" y=\"" + y +
               "\" text-anchor=\"end\" dominant-baseline=\"middle\">" + label + "</text>\n";
      }
    }
  }
  out += "<text x=\"" + Px(kPlotLeft + kPlotWidth / 2) + "\" y=\"" + Px(bottom + 38) +
         "\" text-anchor=\"middle\" font-size=\"13\">x</text>\n";
  out += "<text x=\"" + Px(kPlotLeft - 50) + "\" y=\"" + Px(kPlotTop + kPlotHeight / 2) +
         "\" font-size=\"13\">y</text>\n</g>\n";
}

// The sampling rectangle, the disc, the points and the triangle, in that
// order (the triangle's edges stay visible over the dots), all clipped to
// the plot.
void Plot(std::string& out, const RunState& s, const View& v) {
  const double xc = s.Xc.ToDouble(), yc = s.Yc.ToDouble();
  const double a = s.a.ToDouble(), rc = s.Rc.ToDouble();
  const double height = a * kSqrt3 / 2;
  out += "<defs><clipPath id=\"plot\"><rect x=\"" + Px(kPlotLeft) + "\" y=\"" + Px(kPlotTop) +
         "\" width=\"" + Px(kPlotWidth) + "\" height=\"" + Px(kPlotHeight) +
         "\"/></clipPath></defs>\n<g clip-path=\"url(#plot)\">\n";
  const double x0 = v.X(xc - 0.75 * std::fabs(a)), x1 = v.X(xc + 0.75 * std::fabs(a));
  const double y0 = v.Y(yc), y1 = v.Y(yc + height);
  out += "<rect class=\"sampling\" x=\"" + Px(x0) + "\" y=\"" + Px(std::min(y0, y1)) +
         "\" width=\"" + Px(x1 - x0) + "\" height=\"" + Px(std::fabs(y1 - y0)) +
         "\" fill=\"#F2F2F2\" stroke=\"#999999\" stroke-dasharray=\"6 4\"/>\n";
  if (rc > 0) {
    // The farthest corner of the view: a disc reaching beyond it covers the
    // whole plot, and is drawn as that, not as a circle of unbounded size.
    const double dx = std::max(xc - v.Left(), v.Right() - xc);
    const double dy = std::max(yc - v.Bottom(), v.Top() - yc);
    if (rc >= std::hypot(dx, dy)) {
      out += "<rect class=\"disc\" x=\"" + Px(kPlotLeft) + "\" y=\"" + Px(kPlotTop) +
             "\" width=\"" + Px(kPlotWidth) + "\" height=\"" + Px(kPlotHeight) +
             "\" fill=\"#CC79A7\" fill-opacity=\"0.15\"/>\n";
    } else {
      out += "<circle class=\"disc\" cx=\"" + Px(v.X(xc)) + "\" cy=\"" + Px(v.Y(yc)) + "\" r=\"" +
             Px(rc * v.scale) +
             "\" fill=\"#CC79A7\" fill-opacity=\"0.15\" stroke=\"#555555\" stroke-width=\"1.5\"" +
             " stroke-dasharray=\"4 3\"/>\n";
    }
  }
  for (int verdict = 0; verdict < 3; ++verdict) {
    out += "<g class=\"verdict-" + std::to_string(verdict) + "\" fill=\"";
    out += kVerdictColours[static_cast<size_t>(verdict)];
    out += "\">\n";
    for (uint32_t k = 1; k <= s.max; ++k) {
      const Dot& p = s.Tochka[static_cast<uint16_t>(k)];
      if (p.Flag != verdict) continue;
      out += "<circle cx=\"" + Px(v.X(p.X.ToDouble())) + "\" cy=\"" + Px(v.Y(p.Y.ToDouble())) +
             "\" r=\"" + Px(kDotRadius) + "\"/>\n";
    }
    out += "</g>\n";
  }
  out += "<polygon class=\"triangle\" points=\"" + Px(v.X(xc - a / 2)) + "," + Px(v.Y(yc)) + " " +
         Px(v.X(xc + a / 2)) + "," + Px(v.Y(yc)) + " " + Px(v.X(xc)) + "," + Px(v.Y(yc + height)) +
         "\" fill=\"none\" stroke=\"#000000\" stroke-width=\"1.5\" stroke-linejoin=\"round\"/>\n";
  out += "</g>\n";
}

std::string Text(double x, double y, std::string_view body, std::string_view extra = {}) {
  std::string t = "<text x=\"" + Px(x) + "\" y=\"" + Px(y) + "\"";
  if (!extra.empty()) {
    t += ' ';
    t.append(extra);
  }
  return t + ">" + Escaped(body) + "</text>\n";
}

void Legend(std::string& out, const RunRecord& run, const VerdictLabels& labels) {
  const RunState& s = run.state;
  std::array<int, 3> counts{};
  for (uint32_t k = 1; k <= s.max; ++k) ++counts[s.Tochka[static_cast<uint16_t>(k)].Flag % 3];
  out += "<g class=\"legend\" fill=\"#222222\">\n";
  out += Text(kLegendLeft, 48, "tochki " + std::string(run.version), "font-size=\"15\"");
  double y = 84;
  for (size_t verdict = 0; verdict < 3; ++verdict, y += 26) {
    out += "<g class=\"legend-" + std::to_string(verdict) + "\">\n";
    out += "<circle cx=\"" + Px(kLegendLeft + 6) + "\" cy=\"" + Px(y - 4) + "\" r=\"5\" fill=\"";
    out += kVerdictColours[verdict];
    out += "\"/>\n";
    out += Text(kLegendLeft + 18, y, labels[verdict]);
    out += "<text class=\"count\" x=\"" + Px(kLegendRight) + "\" y=\"" + Px(y) +
           "\" text-anchor=\"end\">" + std::to_string(counts[verdict]) + "</text>\n</g>\n";
  }
  // The share of points with verdict 1 or 2 times the rectangle's area,
  // beside the exact area of the region.
  const double a = s.a.ToDouble();
  const double rectangle = SamplingRectangleArea(a);
  const int in_region = counts[1] + counts[2];
  const std::string estimate = s.max == 0
                                   ? "нет точек"
                                   : Number(static_cast<double>(in_region) / s.max * rectangle, 6) +
                                         " = " + std::to_string(in_region) + " / " +
                                         std::to_string(s.max) + " × " + Number(rectangle, 6);
  y += 20;
  out += Text(kLegendLeft, y, "Площадь области", "font-size=\"13\"");
  out += "<text class=\"estimate\" x=\"" + Px(kLegendLeft) + "\" y=\"" + Px(y + 22) + "\">" +
         Escaped("по точкам (1 и 2): " + estimate) + "</text>\n";
  out += Text(kLegendLeft, y + 40, "(доля точек × площадь прямоугольника)", "font-size=\"11\"");
  out += "<text class=\"exact\" x=\"" + Px(kLegendLeft) + "\" y=\"" + Px(y + 62) + "\">" +
         Escaped("точно: " + Number(RegionArea(a, s.Rc.ToDouble()), 6)) + "</text>\n";
  out += "</g>\n";
}

}  // namespace

std::string SvgText(const RunRecord& run, const VerdictLabels& labels) {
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
  Legend(out, run, labels);
  out += "<text class=\"caption\" x=\"" + Px(kPlotLeft) + "\" y=\"" + Px(kHeight - 14) + "\">" +
         Escaped(inputs) + "</text>\n";
  out += "</svg>\n";
  return out;
}

}  // namespace tochki
