// SPDX-FileCopyrightText: 2026 The tochki developers
// SPDX-License-Identifier: MIT
#include "export/svg_running.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <memory>
#include <vector>

#include "export/number_text.h"
#include "export/staged_text.h"
#include "export/svg_draw.h"

namespace tochki {
namespace {

// Builds one SVG panel by appending to the caller's string, and the order of the appends is the
// paint order: band, then running line, then exact line over both. Two linear maps, made once,
// turn point numbers and areas into pixels for curves, exact line and ticks alike, so they cannot
// drift apart. One pass over the verdicts fills a table of running counts, from which both the
// band and the estimate are computed.
constexpr const char* kRunningColour = "#222222";
constexpr const char* kBandColour = "#56B4E9";  // Okabe-Ito sky blue
constexpr const char* kExactColour = "#D55E00";

// The text of a vertex's x, made once for the band's two edges and the
// running line, which share each point's x.
struct XText {
  std::array<char, kPixelMax> chars;  // the text, then bytes of no meaning
  uint8_t size;
};

// Entry k for point k = 1..n. The arrays here are made for overwriting:
// not filled with zeros first, every entry used is written once.
std::unique_ptr<XText[]> XTexts(const PixelMap& xs, uint32_t n) {
  auto texts = std::make_unique_for_overwrite<XText[]>(size_t{n} + 1);
  for (uint32_t k = 1; k <= n; ++k) {
    texts[k].size = static_cast<uint8_t>(PixelChars(xs(k), texts[k].chars.data()));
  }
  return texts;
}

// The ys on the page of point k's vertices: the top and the bottom of the
// band (the 95 % interval after k points) and the running estimate (the
// share of the first k points in the region), each times the rectangle's
// area.
struct VertexYs {
  double top, bottom, estimate;
};

std::unique_ptr<VertexYs[]> RunningPixels(const RunState& s, uint32_t n, double rectangle_area,
                                          const PixelMap& ys) {
  auto y = std::make_unique_for_overwrite<VertexYs[]>(size_t{n} + 1);
  uint32_t in_region = 0;
  for (uint32_t k = 1; k <= n; ++k) {
    const uint8_t flag = s.Tochka[static_cast<uint16_t>(k)].Flag;
    in_region += flag == 1 || flag == 2 ? 1 : 0;
    const FractionInterval band = WilsonInterval(in_region, k);
    y[k] = {.top = ys(band.high * rectangle_area),
            .bottom = ys(band.low * rectangle_area),
            .estimate = ys(double(in_region) / k * rectangle_area)};
  }
  return y;
}

// A vertex "x,y " of a polyline: at most kVertexMax bytes.
constexpr size_t kVertexMax = 2 * kPixelMax + 2;

// The vertex (x, y).
inline void PutVertex(StagedText& out, const XText& x, double y) {
  char* at = out.Room(kVertexMax);
  // All of the x's bytes, a copy of fixed size; those after its text are
  // overwritten.
  std::memcpy(at, x.chars.data(), kPixelMax);
  at += x.size;
  *at++ = ',';
  at += PixelChars(y, at);
  *at++ = ' ';
  out.Done(at);
}

enum class Order : bool { kForward, kBackward };

// The vertices (x[k], y[k].*which) for k = 1..n, or n..1 backward.
void PutVertices(StagedText& out, const XText* x, const VertexYs* y, double VertexYs::*which,
                 uint32_t n, Order order) {
  if (order == Order::kForward) {
    for (uint32_t k = 1; k <= n; ++k) PutVertex(out, x[k], y[k].*which);
  } else {
    for (uint32_t k = n; k >= 1; --k) PutVertex(out, x[k], y[k].*which);
  }
}

// The key above the panel's right end: the estimate's line, the band and
// the exact area's dashed line.
void AppendKey(std::string& out, const PanelBox& box) {
  const double y = box.top - 12;
  double x = box.Right() - 445;
  out += "<g class=\"running-legend\" font-size=\"11\" fill=\"#222222\">\n";
  AppendPieces(out, "<line x1=\"", Pixel{x}, "\" y1=\"", Pixel{y - 4}, "\" x2=\"", Pixel{x + 22},
               "\" y2=\"", Pixel{y - 4}, "\" stroke=\"", kRunningColour,
               "\" stroke-width=\"1.5\"/>\n");
  AppendText(out, x + 28, y, "оценка по первым k точкам");
  x += 198;
  AppendPieces(out, "<rect x=\"", Pixel{x}, "\" y=\"", Pixel{y - 10},
               "\" width=\"22\" height=\"12\" fill=\"", kBandColour,
               "\" fill-opacity=\"0.35\"/>\n");
  AppendText(out, x + 28, y, "интервал 95 %");
  x += 128;
  AppendPieces(out, "<line x1=\"", Pixel{x}, "\" y1=\"", Pixel{y - 4}, "\" x2=\"", Pixel{x + 22},
               "\" y2=\"", Pixel{y - 4}, "\" stroke=\"", kExactColour,
               "\" stroke-width=\"1.5\" stroke-dasharray=\"5 3\"/>\n");
  AppendText(out, x + 28, y, "точная площадь");
  out += "</g>\n";
}

AxisLayout AreaAxis(const PanelBox& box, double area_top) {
  return {.lo = 0,
          .hi = area_top,
          .map = {0, box.Bottom(), -box.height / area_top},
          .horizontal = false,
          .edge = box.left,
          .tick_class = "tick-e",
          .label_class = "label-e"};
}

}  // namespace

void AppendRunningPanel(std::string& out, const RunRecord& run, const AreaEstimate& e,
                        const PanelBox& given) {
  const RunState& s = run.state;
  const uint32_t n = e.count;
  const double area_top = e.rectangle_area > 0 ? e.rectangle_area : 1;
  const double n_top = std::max<uint32_t>(n, 1);
  // The box's left edge moved right where the area's labels need more room
  // than the page leaves before it (their ticks depend on its height only).
  PanelBox box = given;
  const std::vector<AxisTick> area_ticks = AxisTicks(AreaAxis(box, area_top));
  const double need = kTickLength + kLabelGap + WidestLabel(area_ticks, 11) + 4;
  if (need > box.left) {
    box.width -= need - box.left;
    box.left = need;
  }
  // Point 1 at the left edge, point n at the right; the area 0 at the
  // bottom, the rectangle's area at the top.
  const PixelMap xs{1, box.left, n_top > 1 ? box.width / (n_top - 1) : box.width};
  const PixelMap ys = AreaAxis(box, area_top).map;

  AppendText(out, box.left, box.top - 12, "Оценка площади после каждой точки",
             "class=\"running-title\" font-size=\"13\" fill=\"#222222\"");
  AppendKey(out, box);
  AppendRect(out, "running-frame", box.left, box.top, box.width, box.height,
             "fill=\"none\" stroke=\"#444444\"");

  if (n > 0) {
    const std::unique_ptr<VertexYs[]> y = RunningPixels(s, n, e.rectangle_area, ys);
    const std::unique_ptr<XText[]> x = XTexts(xs, n);
    out += "<polygon class=\"band\" fill=\"";
    out += kBandColour;
    out += "\" fill-opacity=\"0.35\" stroke=\"none\" points=\"";
    StagedText edges(out);
    PutVertices(edges, x.get(), y.get(), &VertexYs::top, n, Order::kForward);
    PutVertices(edges, x.get(), y.get(), &VertexYs::bottom, n, Order::kBackward);
    edges.Flush();
    out.back() = '"';
    out += "/>\n";
    out += "<polyline class=\"running\" fill=\"none\" stroke=\"";
    out += kRunningColour;
    out += "\" stroke-width=\"1.5\" stroke-linejoin=\"round\" points=\"";
    StagedText line(out);
    PutVertices(line, x.get(), y.get(), &VertexYs::estimate, n, Order::kForward);
    line.Flush();
    out.back() = '"';
    out += "/>\n";
  }
  AppendPieces(out, "<line class=\"exact-line\" x1=\"", Pixel{box.left}, "\" y1=\"",
               Pixel{ys(e.exact)}, "\" x2=\"", Pixel{box.Right()}, "\" y2=\"", Pixel{ys(e.exact)},
               "\" stroke=\"", kExactColour,
               "\" stroke-width=\"1.5\" stroke-dasharray=\"5 3\"/>\n");

  out += "<g class=\"running-ticks\" fill=\"#222222\" stroke=\"#444444\" font-size=\"11\">\n";
  const AxisLayout count_axis = {.lo = 1,
                                 .hi = n_top,
                                 .map = xs,
                                 .horizontal = true,
                                 .edge = box.Bottom(),
                                 .tick_class = "tick-n",
                                 .label_class = "label-n",
                                 .whole_numbers = true};
  AppendTicks(out, count_axis, AxisTicks(count_axis));
  // The labels of the box as placed: the same ticks, at its left edge.
  const AxisLayout area_axis = AreaAxis(box, area_top);
  AppendTicks(out, area_axis, area_ticks);
  out += "</g>\n";
  AppendText(out, box.left + box.width / 2, box.Bottom() + 36, "точек взято, k",
             "font-size=\"12\" text-anchor=\"middle\" fill=\"#222222\"");
}

}  // namespace tochki
