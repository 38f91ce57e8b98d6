// SPDX-FileCopyrightText: 2026 The tochki developers
// SPDX-License-Identifier: MIT
// The picture as a file: well-formed XML for every kind of run, the
// legend's counts and texts, the area estimate beside the exact area, and
// degenerate runs that still give finite numbers and a view that holds
// their points.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <regex>
#include <string>
#include <vector>

#include "export/area.h"
#include "export/svg_fixture.h"
#include "support/screen_texts.h"

namespace tochki::test {
namespace {

std::array<int, 3> VerdictCounts(const RunState& s) {
  std::array<int, 3> counts{};
  for (uint16_t k = 1; k <= s.max; ++k) ++counts.at(s.Tochka[k].Flag);
  return counts;
}

// No NaN or infinity as a word anywhere, and every number in an attribute
// finite and of the page's size.
void ExpectOnlyPageSizedNumbers(const std::string& svg, const std::string& name) {
  const std::regex bad(R"re(\b(nan|inf|infinity)\b)re", std::regex::icase);
  EXPECT_FALSE(std::regex_search(svg, bad)) << name;
  for (const auto& m : Matches(svg, R"re(="(-?[0-9][-+.e0-9]*)")re")) {
    const double v = std::stod(m[0]);
    EXPECT_TRUE(std::isfinite(v) && std::fabs(v) <= 1e5) << name << ": " << m[0];
  }
  for (const std::vector<double>& list : PointLists(svg)) {
    for (double v : list) EXPECT_LE(std::fabs(v), 1e5) << name;
  }
}

struct RunCase {
  const char* name;
  Inputs in;
  uint16_t count;
};

const RunCase kRuns[] = {
    {"the usual run", {0, 0, 0.25, 1}, 1000},
    {"moved and larger", {5, -10, 0.4, 2}, 300},
    {"one point", {0, 0, 0.25, 1}, 1},
    {"no points", {0, 0, 0.25, 1}, 0},
    {"side 0, positive radius: every verdict 0", {1, 2, 0.5, 0}, 50},
    {"side 0, radius 0: every verdict 2", {1, 2, 0, 0}, 50},
    {"negative side: the mirrored rectangle", {0, 0, 0.25, -1}, 100},
    {"negative radius: the whole triangle", {0, 0, -1, 1}, 100},
    {"a disc covering the triangle", {0, 0, 30, 1}, 100},
};

TEST(SvgTest, EveryKindOfRunGivesWellFormedXmlWithTheRunsCountsAndTexts) {
  for (const RunCase& c : kRuns) {
    const uint32_t seed = 944639010;
    const RunState s = ClassifiedRun(c.in, c.count, seed);
    const std::string svg = Picture(s, seed);
    EXPECT_EQ(XmlProblems(svg), "") << c.name;
    ExpectOnlyPageSizedNumbers(svg, c.name);
    const std::array<int, 3> counts = VerdictCounts(s);
    const auto legend = Matches(
        svg, R"re(<g class="legend-([0-9])">\n<circle[^>]*/>\n<text[^>]*>([^<]*)</text>\n)re"
             R"re(<text[^>]*class="count"[^>]*>([0-9]+)</text>)re");
    ASSERT_EQ(legend.size(), 3u) << c.name;
    const std::string menu_lines[] = {kMenu0, kMenu1, kMenu2};
    for (size_t v = 0; v < 3; ++v) {
      EXPECT_EQ(legend[v][0], std::to_string(v)) << c.name;
      EXPECT_EQ(legend[v][1], menu_lines[v]) << c.name;
      EXPECT_EQ(legend[v][2], std::to_string(counts[v])) << c.name << ", verdict " << v;
    }
    // Every point is drawn once, in its verdict's group.
    for (size_t v = 0; v < 3; ++v) {
      const size_t start = svg.find("<g class=\"verdict-" + std::to_string(v) + "\"");
      ASSERT_NE(start, std::string::npos) << c.name;
      const std::string group = svg.substr(start, svg.find("</g>", start) - start);
      EXPECT_EQ(Matches(group, "<circle").size(), static_cast<size_t>(counts[v])) << c.name;
    }
    const auto caption = Matches(svg, R"re(class="caption"[^>]*>([^<]*)<)re");
    ASSERT_EQ(caption.size(), 1u) << c.name;
    EXPECT_NE(caption[0][0].find(" count=" + std::to_string(c.count) + " seed=944639010"),
              std::string::npos)
        << caption[0][0];
    EXPECT_EQ(Matches(svg, "class=\"triangle\"").size(), c.in.a > 0 ? 1u : 0u) << c.name;
    // Each verdict's share in percent, one decimal; none without points.
    const auto shares = Matches(svg, R"re(class="share"[^>]*>([^<]*)<)re");
    ASSERT_EQ(shares.size(), 3u) << c.name;
    for (size_t v = 0; v < 3; ++v) {
      char want[16] = "—";
      if (c.count > 0)
        (void)std::snprintf(want, sizeof want, "%.1f %%", 100.0 * counts[v] / c.count);
      EXPECT_EQ(shares[v][0], want) << c.name << ", verdict " << v;
    }
    // The legend explains the outline, the disc and the rectangle, and the
    // title what the picture shows.
    for (const char* part : {"legend-triangle", "legend-disc", "legend-rectangle"}) {
      EXPECT_EQ(Matches(svg, std::string("<g class=\"") + part + "\">").size(), 1u) << part;
    }
    const auto title = Matches(svg, R"re(class="title"[^>]*>([^<]*)<)re");
    ASSERT_EQ(title.size(), 1u);
    EXPECT_EQ(title[0][0], "Площадь треугольника без круга методом Монте-Карло, точек: " +
                               std::to_string(c.count));
  }
}

// The decimals of a typeset number: the digits after its point, up to a
// "×10".
size_t Decimals(const std::string& text) {
  const size_t point = text.find('.');
  if (point == std::string::npos) return 0;
  const size_t times = text.find("×");
  return (times == std::string::npos ? text.size() : times) - point - 1;
}

std::vector<std::string> Texts(const std::string& svg, const std::string& cls,
                               const std::string& pattern) {
  std::vector<std::string> texts;
  for (const auto& m : Matches(svg, "class=\"" + cls + "\"[^>]*>" + pattern + "</text>")) {
    texts.push_back(m[0]);
  }
  return texts;
}

// The estimate is the share of points with verdict 1 or 2 times the
// rectangle's area, +- its interval's half-width to two significant
// digits, and the exact area has the same decimals; with 1000 points the
// estimate lies within four standard errors of the exact area, and the
// legend says how many it is.
TEST(SvgTest, TheEstimateWithItsIntervalAndTheExactAreaShareTheirDecimals) {
  const struct {
    Inputs in;
    uint32_t seed;
  } cases[] = {
      {{0, 0, 0.25, 1}, 944639010}, {{5, 10, 0.25, 1}, 1},  {{5, -10, 0.25, 1}, 0xFFFFFFFF},
      {{0, 0, 1, 2}, 123456789},    {{-3, 2, 0, 1}, 42},    {{0, 0, 0.9, 1}, 7},
      {{0, 0, 2e-6, 1e-5}, 5},      {{0, 0, 3e9, 1e10}, 6}, {{0, 0, 2e-5, 1e-5}, 8},
  };
  for (const auto& c : cases) {
    const RunState s = ClassifiedRun(c.in, 1000, c.seed);
    const std::string svg = Picture(s, c.seed);
    const std::array<int, 3> counts = VerdictCounts(s);
    const RegionShape shape = ShapeOf(s);
    const double rectangle = shape.rectangle.Area();
    const double exact = RegionArea(shape);
    const double estimate = (counts[1] + counts[2]) / 1000.0 * rectangle;
    const auto shown =
        Matches(svg, R"re(class="estimate"[^>]*>по точкам: (\S+) ± (\S+) \(95 %\)<)re");
    const auto exact_text = Texts(svg, "exact", "точно: ([^<]*)");
    ASSERT_EQ(shown.size(), 1u) << svg;
    ASSERT_EQ(exact_text.size(), 1u);
    const size_t decimals = Decimals(shown[0][0]);
    EXPECT_EQ(Decimals(shown[0][1]), decimals) << shown[0][1];
    EXPECT_EQ(Decimals(exact_text[0]), decimals) << exact_text[0];
    // The last place: the half-width over its digits as a whole number.
    const double half = LabelValue(shown[0][1]);
    const double place =
        half / std::stod(std::regex_replace(shown[0][1], std::regex("×10.*$|[^0-9]"), ""));
    EXPECT_NEAR(LabelValue(shown[0][0]), estimate, 0.5001 * place) << shown[0][0];
    EXPECT_NEAR(LabelValue(exact_text[0]), exact, 0.5001 * place) << exact_text[0];
    // Two significant digits: 10 to 99 units of the last place.
    EXPECT_GE(half / place, 9.5) << shown[0][1];
    EXPECT_LT(half / place, 99.5) << shown[0][1];
    const double p = exact / rectangle;
    const double standard_error = std::sqrt(p * (1 - p) / 1000) * rectangle;
    EXPECT_NEAR(estimate, exact, 4 * standard_error) << "seed " << c.seed;
    const auto z = Texts(svg, "standard-errors", "отклонение: (\\S+) стандартной ошибки");
    // A disc over the whole triangle leaves no region: no standard error.
    ASSERT_EQ(z.size(), standard_error > 0 ? 1u : 0u) << "seed " << c.seed;
    if (z.empty()) continue;
    EXPECT_NEAR(LabelValue(z[0]), (estimate - exact) / standard_error, 0.0051) << z[0];
    EXPECT_EQ(z[0].find('-'), std::string::npos) << z[0];
  }
}

// Every axis of both panels: the labels along it with the same decimals,
// U+2212 before a negative one and no hyphen-minus anywhere.
TEST(SvgTest, TickLabelsAlongAnAxisHaveTheSameDecimalsAndATrueMinus) {
  const double big = Real::Largest().ToDouble();
  // Beside the runs, views whose labels take a power of ten (no points:
  // these inputs would leave the Real range in a classification).
  const RunCase extra[] = {
      {"far out", {0.5 * big, -1e20, 1, 1}, 0},
      {"tiny", {0, 0, 1e-9, -3e-9}, 0},
  };
  std::vector<RunCase> cases(std::begin(kRuns), std::end(kRuns));
  cases.insert(cases.end(), std::begin(extra), std::end(extra));
  bool saw_negative = false;
  for (const RunCase& c : cases) {
    const std::string svg = Picture(ClassifiedRun(c.in, c.count, 1), 1);
    for (const char* cls : {"label-x", "label-y", "label-n", "label-e"}) {
      const std::vector<std::string> labels = Texts(svg, cls, "([^<]*)");
      ASSERT_FALSE(labels.empty()) << c.name << ", " << cls;
      for (const std::string& label : labels) {
        EXPECT_EQ(Decimals(label), Decimals(labels[0])) << c.name << ", " << cls << ": " << label;
        EXPECT_EQ(label.find('-'), std::string::npos) << c.name << ": " << label;
        const double v = LabelValue(label);
        EXPECT_TRUE(std::isfinite(v)) << c.name << ": " << label;
        EXPECT_EQ(v < 0, label.starts_with("−")) << c.name << ": " << label;
        saw_negative |= v < 0;
      }
    }
  }
  EXPECT_TRUE(saw_negative);
}

// Inputs a classification cannot take without leaving the Real's range: the
// points are placed by hand at the rectangle's corners and centre.
TEST(SvgTest, RunsNearTheEndsOfTheRealsRangeGiveFiniteNumbersAndAViewHoldingThePoints) {
  const double big = Real::Largest().ToDouble(), tiny = Real::SmallestPositive().ToDouble();
  const RunCase cases[] = {
      {"largest side", {0, 0, 0.25 * big, big}, 5},
      {"largest side, mirrored", {0, 0, big, -big}, 5},
      {"far from the origin", {big, -big, 1, 1}, 5},
      {"far out, side 0", {-big, big, big, 0}, 5},
      {"smallest side", {0, 0, tiny, tiny}, 5},
      {"smallest side far out", {1e30, 1e30, tiny, tiny}, 5},
      {"huge disc, smallest side", {0, 0, big, tiny}, 5},
      {"tiny centre, side 0, radius 0", {tiny, -tiny, 0, 0}, 5},
  };
  const double sqrt3_2 = std::sqrt(3.0) / 2;
  for (const RunCase& c : cases) {
    RunState s = MakeState(c.in, c.count);
    const double xc = s.Xc.ToDouble(), yc = s.Yc.ToDouble(), a = s.a.ToDouble();
    const double xs[] = {xc - 0.75 * a, xc + 0.75 * a, xc - 0.75 * a, xc + 0.75 * a, xc};
    const double ys[] = {yc, yc, yc + a * sqrt3_2, yc + a * sqrt3_2, yc + a * sqrt3_2 / 2};
    for (uint16_t k = 1; k <= c.count; ++k) {
      const double x = std::clamp(xs[k - 1], -big, big), y = std::clamp(ys[k - 1], -big, big);
      s.Tochka[k] = Dot{Real::FromDouble(x), Real::FromDouble(y), static_cast<uint8_t>(k % 3)};
    }
    const std::string svg = Picture(s, 0);
    EXPECT_EQ(XmlProblems(svg), "") << c.name;
    ExpectOnlyPageSizedNumbers(svg, c.name);
    const auto frame = Matches(
        svg,
        R"re(class="frame" x="([-.0-9]+)" y="([-.0-9]+)" width="([.0-9]+)" height="([.0-9]+)")re");
    ASSERT_EQ(frame.size(), 1u);
    const double left = std::stod(frame[0][0]), top = std::stod(frame[0][1]);
    const double right = left + std::stod(frame[0][2]), bottom = top + std::stod(frame[0][3]);
    const auto dots = Matches(svg, R"re(<circle cx="([-.0-9]+)" cy="([-.0-9]+)" r="[.0-9]+"/>)re");
    ASSERT_EQ(dots.size(), c.count) << c.name;
    for (const auto& d : dots) {
      const double x = std::stod(d[0]), y = std::stod(d[1]);
      EXPECT_TRUE(x >= left && x <= right && y >= top && y <= bottom)
          << c.name << ": a dot at " << x << ", " << y;
    }
    std::string error;
    EXPECT_GT(Rendered(svg, &error).width, 0) << c.name << ": " << error;
  }
}

TEST(SvgTest, MarkupAndControlCharactersInTextsAreEscapedOrDropped) {
  const RunState s = ClassifiedRun({0, 0, 0.25, 1}, 10, 1);
  const std::string svg = Picture(s, 1, "1.0 <b>&\"'\x01\x1b");
  EXPECT_EQ(XmlProblems(svg), "");
  EXPECT_NE(svg.find("tochki 1.0 &lt;b&gt;&amp;&quot;&apos; · Xc=0"), std::string::npos);
}

}  // namespace
}  // namespace tochki::test
