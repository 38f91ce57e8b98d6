// SPDX-FileCopyrightText: 2026 The tochki developers
// SPDX-License-Identifier: MIT
// The picture as a renderer draws it: rsvg-convert makes a PNG, and the
// pixels are read back. A point's position is found from the axes' labelled
// ticks alone, as a reader would, and the pixel there must have its
// verdict's colour; the triangle's edges must be drawn as lines.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "export/area.h"
#include "export/csv.h"
#include "export/svg_fixture.h"
#include "export/verdict_colours.h"

namespace tochki::test {
namespace {

// One axis as its ticks give it: the pixel of each labelled value.
struct Axis {
  std::vector<double> pixels, values;

  double PixelOf(double v) const {
    const double per_unit = (pixels.back() - pixels.front()) / (values.back() - values.front());
    return pixels.front() + (v - values.front()) * per_unit;
  }
  double PixelsPerUnit() const {
    return (pixels.back() - pixels.front()) / (values.back() - values.front());
  }
};

// The ticks of the axis of this class ('x' and 'y' of the points' plot,
// 'n' and 'e' of the running estimate's panel).
Axis TicksOf(const std::string& svg, char axis) {
  const std::string x(1, axis);
  const bool horizontal = axis == 'x' || axis == 'n';
  const std::string position =
      horizontal ? R"re( x1="([-.0-9]+)")re" : R"re( x1="[-.0-9]+" y1="([-.0-9]+)")re";
  Axis a;
  for (const auto& m :
       Matches(svg, "<line class=\"tick-" + x + "\"" + position +
                        "[^>]*/>\n<text[^>]*class=\"label-" + x + "\"[^>]*>([^<]*)</text>")) {
    a.pixels.push_back(std::stod(m[0]));
    a.values.push_back(LabelValue(m[1]));
  }
  return a;
}

// Ticks at a round step (1, 2 or 5 times a power of ten), evenly placed,
// the same scale on both axes, and enough of them to read a point off.
TEST(SvgRenderTest, TheAxesHaveEvenlyPlacedTicksAtRoundSteps) {
  const double big = Real::Largest().ToDouble(), tiny = Real::SmallestPositive().ToDouble();
  const Inputs cases[] = {
      {0, 0, 0.25, 1},      {5, -10, 0.4, 2},     {1, 2, 0.5, 0},     {1, 2, 0, 0},
      {1e6, -1e6, 1, 1e-3}, {0.5 * big, 0, 1, 1}, {0, 0, tiny, tiny}, {0, 0, big, -big},
  };
  for (const Inputs& in : cases) {
    const std::string svg = Picture(MakeState(in, 0), 0);
    const Axis x = TicksOf(svg, 'x'), y = TicksOf(svg, 'y');
    for (const Axis* a : {&x, &y}) {
      ASSERT_GE(a->values.size(), 3u) << svg;
      const double step = a->values[1] - a->values[0];
      const double unit = std::pow(10.0, std::floor(std::log10(step)));
      const double mantissa = step / unit;
      EXPECT_TRUE(std::fabs(mantissa - 1) < 1e-6 || std::fabs(mantissa - 2) < 1e-6 ||
                  std::fabs(mantissa - 5) < 1e-6)
          << "step " << step;
      for (size_t k = 1; k < a->values.size(); ++k) {
        EXPECT_NEAR(a->values[k] - a->values[k - 1], step, 1e-6 * step);
        EXPECT_NEAR(a->pixels[k], a->PixelOf(a->values[k]), 0.02);
      }
    }
    EXPECT_NEAR(x.PixelsPerUnit(), -y.PixelsPerUnit(), 1e-3 * x.PixelsPerUnit());
  }
}

Rgb Colour(uint32_t rgb) {
  const auto v = static_cast<int>(rgb);
  return {v >> 16, (v >> 8) & 0xFF, v & 0xFF};
}

bool Near(Rgb p, Rgb q) {
  return std::abs(p.r - q.r) <= 12 && std::abs(p.g - q.g) <= 12 && std::abs(p.b - q.b) <= 12;
}

// A pixel of the black edge: some pixel of the 3 by 3 block is dark. None
// of the verdicts' colours, the disc's tint or the rectangle is.
bool Dark(const Image& image, double px, double py) {
  for (int dy = -1; dy <= 1; ++dy) {
    for (int dx = -1; dx <= 1; ++dx) {
      const Rgb p = image.At(static_cast<int>(px) + dx, static_cast<int>(py) + dy);
      if (p.r >= 0 && std::max({p.r, p.g, p.b}) < 110) return true;
    }
  }
  return false;
}

struct Px {
  double x, y;
};

double DistanceToSegment(Px p, Px a, Px b) {
  const double dx = b.x - a.x, dy = b.y - a.y;
  const double t =
      std::clamp(((p.x - a.x) * dx + (p.y - a.y) * dy) / (dx * dx + dy * dy), 0.0, 1.0);
  return std::hypot(p.x - a.x - t * dx, p.y - a.y - t * dy);
}

struct RenderCase {
  const char* name;
  Inputs in;
  uint16_t count;
  uint32_t seed;
};

TEST(SvgRenderTest, EachPointsPixelHasItsVerdictsColourAndTheTrianglesEdgesAreDrawn) {
  const RenderCase cases[] = {
      {"the usual run", {0, 0, 0.25, 1}, 1000, 944639010},
      {"moved and larger", {5, -10, 0.4, 2}, 400, 1},
      // Side 0 and radius 0: every point lies on the centre, with verdict 2.
      {"every verdict 2", {-3, 7, 0, 0}, 5, 2},
  };
  for (const RenderCase& c : cases) {
    const RunState s = ClassifiedRun(c.in, c.count, c.seed);
    const std::string svg = Picture(s, c.seed);
    std::string error;
    const Image image = Rendered(svg, &error);
    ASSERT_GT(image.width, 0) << error;
    const Axis x = TicksOf(svg, 'x'), y = TicksOf(svg, 'y');
    auto at = [&](double px, double py) { return Px{x.PixelOf(px), y.PixelOf(py)}; };

    const double xc = s.Xc.ToDouble(), yc = s.Yc.ToDouble(), a = s.a.ToDouble();
    const Px corners[] = {at(xc - a / 2, yc), at(xc + a / 2, yc),
                          at(xc, yc + a * std::sqrt(3.0) / 2)};
    std::vector<Px> points;
    for (uint16_t k = 1; k <= s.max; ++k) {
      points.push_back(at(s.Tochka[k].X.ToDouble(), s.Tochka[k].Y.ToDouble()));
    }
    // The points whose dot no other dot and no edge comes near.
    std::array<int, 3> checked{};
    for (uint16_t k = 1; k <= s.max; ++k) {
      const Px p = points[k - 1];
      bool alone = true;
      for (uint16_t m = 1; m <= s.max && alone; ++m) {
        const Px q = points[m - 1];
        alone = m == k || std::hypot(p.x - q.x, p.y - q.y) >= 8 ||
                (q.x == p.x && q.y == p.y && s.Tochka[m].Flag == s.Tochka[k].Flag);
      }
      for (int e = 0; e < 3 && alone && a > 0; ++e) {
        alone = DistanceToSegment(p, corners[e], corners[(e + 1) % 3]) >= 3;
      }
      const uint8_t verdict = s.Tochka[k].Flag;
      if (!alone || checked[verdict] == 8) continue;
      ++checked[verdict];
      const Rgb pixel = image.At(static_cast<int>(p.x), static_cast<int>(p.y));
      EXPECT_TRUE(Near(pixel, Colour(kVerdictColours[verdict])))
          << c.name << ": point " << k << " (verdict " << int{verdict} << ") at pixel " << p.x
          << ", " << p.y << " is " << pixel.r << "," << pixel.g << "," << pixel.b;
    }
    const std::array<int, 3> counts = [&] {
      std::array<int, 3> n{};
      for (uint16_t k = 1; k <= s.max; ++k) ++n[s.Tochka[k].Flag];
      return n;
    }();
    for (size_t v = 0; v < 3; ++v) {
      if (counts[v] >= 20 || (counts[v] > 0 && c.count <= 5)) {
        EXPECT_GE(checked[v], 1) << c.name << ": no point of verdict " << v << " stands alone";
      }
      if (counts[v] >= 100) {
        EXPECT_GE(checked[v], 4) << c.name << ", verdict " << v;
      }
    }

    if (a <= 0) continue;
    // Along each edge the line is dark; a few pixels outside it, it is not.
    const Px centroid = {(corners[0].x + corners[1].x + corners[2].x) / 3,
                         (corners[0].y + corners[1].y + corners[2].y) / 3};
    for (int e = 0; e < 3; ++e) {
      const Px p = corners[e], q = corners[(e + 1) % 3];
      for (double t : {0.1, 0.2, 0.5, 0.8, 0.9}) {
        const Px on = {p.x + t * (q.x - p.x), p.y + t * (q.y - p.y)};
        EXPECT_TRUE(Dark(image, on.x, on.y)) << c.name << ": edge " << e << " at " << t;
        // 7 pixels out, away from the centroid.
        const double nx = on.x - centroid.x, ny = on.y - centroid.y;
        const double len = std::hypot(nx, ny);
        const Px off = {on.x + 7 * nx / len, on.y + 7 * ny / len};
        EXPECT_FALSE(Dark(image, off.x, off.y)) << c.name << ": beside edge " << e << " at " << t;
      }
    }
  }
}

}  // namespace
}  // namespace tochki::test

namespace tochki::test {
namespace {

// The verdicts of the run as its CSV gives them, row by row.
std::vector<int> CsvVerdicts(const RunState& s, uint32_t seed) {
  std::vector<int> verdicts;
  const std::string csv = CsvText(RunRecord{s, seed, "1.0.0"});
  for (size_t at = csv.find('\n'); at + 1 < csv.size(); at = csv.find('\n', at + 1)) {
    verdicts.push_back(csv[csv.find('\n', at + 1) - 1] - '0');
  }
  return verdicts;
}

// The running estimate's panel: vertex k of its line lies, by the panel's
// own ticks, at the share of verdicts 1 and 2 among the CSV's first k rows
// times the rectangle's area, inside its band; the exact area's line at
// the exact area; and the renderer draws the line dark over the band's
// tint.
TEST(SvgRenderTest, TheRunningEstimateIsTheShareAmongTheCsvsFirstKPoints) {
  const RenderCase cases[] = {
      {"the usual run", {0, 0, 0.25, 1}, 1000, 944639010},
      {"moved and larger", {5, -10, 0.4, 2}, 400, 1},
      {"a few points", {0, 0, 0.25, 1}, 7, 3},
  };
  for (const RenderCase& c : cases) {
    const RunState s = ClassifiedRun(c.in, c.count, c.seed);
    const std::string svg = Picture(s, c.seed);
    const std::vector<int> verdicts = CsvVerdicts(s, c.seed);
    ASSERT_EQ(verdicts.size(), c.count);
    const Axis n = TicksOf(svg, 'n'), e = TicksOf(svg, 'e');
    ASSERT_GE(n.values.size(), 2u) << c.name;
    ASSERT_GE(e.values.size(), 2u) << c.name;
    const double rectangle = ShapeOf(s).rectangle.Area();
    const auto line = PointLists(svg, "<polyline class=\"running\"");
    const auto band = PointLists(svg, "<polygon class=\"band\"");
    ASSERT_EQ(line.size(), 1u);
    ASSERT_EQ(band.size(), 1u);
    ASSERT_EQ(line[0].size(), 2u * c.count);
    ASSERT_EQ(band[0].size(), 4u * c.count);
    int in_region = 0;
    std::vector<Px> vertices;
    for (size_t k = 1; k <= c.count; ++k) {
      in_region += verdicts[k - 1] == 1 || verdicts[k - 1] == 2 ? 1 : 0;
      const Px vertex = {line[0][2 * k - 2], line[0][2 * k - 1]};
      vertices.push_back(vertex);
      EXPECT_NEAR(vertex.x, n.PixelOf(static_cast<double>(k)), 0.02) << c.name << ", k " << k;
      EXPECT_NEAR(vertex.y, e.PixelOf(in_region * rectangle / static_cast<double>(k)), 0.02)
          << c.name << ", k " << k;
      const double top = band[0][2 * k - 1], bottom = band[0][4 * c.count - 2 * k + 1];
      EXPECT_LE(top, vertex.y + 0.01) << c.name << ", k " << k;
      EXPECT_GE(bottom, vertex.y - 0.01) << c.name << ", k " << k;
    }
    const auto exact = Matches(svg, R"re(class="exact-line" x1="[.0-9]+" y1="([.0-9]+)")re");
    ASSERT_EQ(exact.size(), 1u);
    const double exact_y = std::stod(exact[0][0]);
    EXPECT_NEAR(exact_y, e.PixelOf(RegionArea(ShapeOf(s))), 0.02);

    std::string error;
    const Image image = Rendered(svg, &error);
    ASSERT_GT(image.width, 0) << error;
    // Where the line runs level, away from the exact area's line, its
    // pixel is dark; halfway up to the band's top, when that is 6 pixels
    // or more above it, the pixel is the band's tint.
    int dark = 0, tinted = 0, level = 0;
    for (size_t k = 2; k + 1 <= c.count; ++k) {
      const Px p = vertices[k - 1];
      if (std::fabs(vertices[k].y - p.y) > 0.5 || std::fabs(vertices[k - 2].y - p.y) > 0.5 ||
          std::fabs(p.y - exact_y) < 4) {
        continue;
      }
      ++level;
      dark += Dark(image, p.x, p.y) ? 1 : 0;
      const double top = band[0][2 * k - 1];
      if (p.y - top >= 6 && std::fabs((p.y + top) / 2 - exact_y) >= 4) {
        const Rgb tint = image.At(static_cast<int>(p.x), static_cast<int>((p.y + top) / 2));
        tinted += Near(tint, {196, 229, 247}) ? 1 : 0;
        EXPECT_TRUE(Near(tint, {196, 229, 247}))
            << c.name << ", k " << k << ": " << tint.r << "," << tint.g << "," << tint.b;
      }
    }
    EXPECT_EQ(dark, level) << c.name;
    if (c.count >= 400) {
      EXPECT_GE(level, 50) << c.name;
      EXPECT_GE(tinted, 10) << c.name;
    }
  }
}

}  // namespace
}  // namespace tochki::test
