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
#include "export/json.h"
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

// A number of the record, as JSON writes it under its name.
double RecordNumber(const std::string& json, const std::string& name) {
  const auto m = Matches(json, "\"" + name + "\":([-+.eE0-9]+)");
  EXPECT_EQ(m.size(), 1u) << name;
  return m.empty() ? NAN : std::stod(m[0][0]);
}

// One unit of a typeset number's last place: 10^-decimals, times its power
// of ten ("0.0352", "3.52×10¹⁵").
double LastPlace(const std::string& text) {
  const size_t times = text.find("×10");
  const double power = times == std::string::npos ? 1 : LabelValue("1" + text.substr(times));
  return std::pow(10.0, -static_cast<double>(Decimals(text))) * power;
}

// The significant digits of a typeset number: its digits from the first
// that is not 0, up to a "×10".
size_t SignificantDigits(const std::string& text) {
  const std::string mantissa = text.substr(0, text.find("×10"));
  const size_t first = mantissa.find_first_of("123456789");
  if (first == std::string::npos) return 0;
  return static_cast<size_t>(std::count_if(mantissa.begin() + static_cast<long>(first),
                                           mantissa.end(),
                                           [](char c) { return c >= '0' && c <= '9'; }));
}

// The estimate, the low and the high end of its interval as the legend
// writes them: "по точкам: E (95 %: L … H)", or the interval on a line of
// its own.
std::vector<std::string> ShownEstimate(const std::string& svg) {
  const auto one =
      Matches(svg, R"re(class="estimate"[^>]*>по точкам: (\S+) \(95 %: (\S+) … (\S+)\)<)re");
  if (one.size() == 1) return one[0];
  const auto estimate = Texts(svg, "estimate", "по точкам: (\\S+)");
  const auto interval = Texts(svg, "interval", "95 %: (\\S+) … (\\S+)");
  if (estimate.size() != 1 || interval.size() != 1) return {};
  const auto ends = Matches(interval[0] + "|", R"re(^(\S+) … (\S+)\|)re");
  return {estimate[0], ends.at(0)[0], ends.at(0)[1]};
}

// The estimate is the share of points with verdict 1 or 2 times the
// rectangle's area, beside the two ends of its 95 % interval as the JSON
// record of the run gives them (never a symmetric "±": the Wilson interval
// is not), the three with the same decimals, to two significant digits of
// the interval's half-width; the exact area has at least five significant
// digits, and at least the estimate's decimals; with 1000 points the
// estimate lies within four standard errors of the exact area, and the
// legend says how many it is.
TEST(SvgTest, TheEstimateWithTheEndsOfItsIntervalAndTheExactArea) {
  const struct {
    Inputs in;
    uint32_t seed;
  } cases[] = {
      {{0, 0, 0.25, 1}, 944639010},
      {{5, 10, 0.25, 1}, 1},
      {{5, -10, 0.25, 1}, 0xFFFFFFFF},
      {{0, 0, 1, 2}, 123456789},
      {{-3, 2, 0, 1}, 42},
      {{0, 0, 0.9, 1}, 7},
      {{0, 0, 2e-6, 1e-5}, 5},
      {{0, 0, 3e9, 1e10}, 6},
      {{0, 0, 2e-5, 1e-5}, 8},
      {{123456.7, -98765.4, 0.003, 0.01}, 5},
  };
  for (const auto& c : cases) {
    const RunState s = ClassifiedRun(c.in, 1000, c.seed);
    const std::string svg = Picture(s, c.seed);
    const std::string json = JsonText(RunRecord{s, c.seed, "1.0.0"});
    const std::array<int, 3> counts = VerdictCounts(s);
    const RegionShape shape = ShapeOf(s);
    const double rectangle = shape.rectangle.Area();
    const double exact = RegionArea(shape);
    const double estimate = (counts[1] + counts[2]) / 1000.0 * rectangle;
    EXPECT_EQ(svg.find("±"), std::string::npos);
    const std::vector<std::string> shown = ShownEstimate(svg);
    const auto exact_text = Texts(svg, "exact", "точно: ([^<]*)");
    ASSERT_EQ(shown.size(), 3u) << svg;
    ASSERT_EQ(exact_text.size(), 1u);
    for (const std::string& t : shown) EXPECT_EQ(Decimals(t), Decimals(shown[0])) << t;
    const double place = LastPlace(shown[0]);
    EXPECT_NEAR(LabelValue(shown[0]), estimate, 0.5001 * place) << shown[0];
    EXPECT_NEAR(LabelValue(shown[0]), RecordNumber(json, "estimate"), 0.5001 * place);
    EXPECT_NEAR(LabelValue(shown[1]), RecordNumber(json, "low"), 0.5001 * place) << shown[1];
    EXPECT_NEAR(LabelValue(shown[2]), RecordNumber(json, "high"), 0.5001 * place) << shown[2];
    // Two significant digits of the half-width: 10 to 99 units of the
    // last place.
    const double half = RecordNumber(json, "half_width");
    EXPECT_GE(half / place, 9.999) << shown[1] << " " << shown[2];
    EXPECT_LT(half / place, 100) << shown[1] << " " << shown[2];
    // None of the region is left (a disc over the triangle): exactly 0.
    if (exact == 0) {
      EXPECT_EQ(exact_text[0], "0");
    } else {
      EXPECT_GE(SignificantDigits(exact_text[0]), 5u) << exact_text[0];
      EXPECT_LE(LastPlace(exact_text[0]), place * 1.0001) << exact_text[0];
    }
    const double exact_place = exact == 0 ? 0 : LastPlace(exact_text[0]);
    EXPECT_NEAR(LabelValue(exact_text[0]), exact, 0.5001 * exact_place) << exact_text[0];
    EXPECT_NEAR(LabelValue(exact_text[0]), RecordNumber(json, "exact"), 0.5001 * exact_place);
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

// The plot's box shows the sampling rectangle, the triangle and the whole
// disc, and around them no more than the window's margin (plane_window.h:
// a tenth of their width and of their height on each side): no quarter of
// the box that only the disc's lower half fills.
TEST(SvgTest, ThePlotShowsTheRectangleTheTriangleAndTheDiscWithAMarginOnly) {
  const RunCase cases[] = {
      {"the usual run", {0, 0, 0.25, 1}, 100},
      {"a disc wider than the rectangle", {2, -3, 1.2, 1}, 100},
      {"a disc inside the rectangle", {0, 0, 0.1, 1}, 100},
      {"negative side", {5, -10, 0.4, -2}, 50},
      {"no disc", {0, 0, 0, 1}, 50},
  };
  for (const RunCase& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string svg = Picture(ClassifiedRun(c.in, c.count, 3), 3);
    const auto box = [&svg](const std::string& cls) {
      const auto m = Matches(
          svg, "class=\"" + cls +
                   R"re(" x="([-.0-9]+)" y="([-.0-9]+)" width="([.0-9]+)" height="([.0-9]+)")re");
      EXPECT_EQ(m.size(), 1u) << cls;
      const double x = std::stod(m.at(0)[0]), y = std::stod(m.at(0)[1]);
      return std::array<double, 4>{x, y, x + std::stod(m.at(0)[2]), y + std::stod(m.at(0)[3])};
    };
    const std::array<double, 4> frame = box("frame");
    std::array<double, 4> shown = box("sampling");  // left, top, right, bottom
    const auto disc =
        Matches(svg, R"re(class="disc" cx="([-.0-9]+)" cy="([-.0-9]+)" r="([.0-9]+)")re");
    ASSERT_EQ(disc.size(), c.in.Rc > 0 ? 1u : 0u);
    if (!disc.empty()) {
      const double x = std::stod(disc[0][0]), y = std::stod(disc[0][1]), r = std::stod(disc[0][2]);
      shown = {std::min(shown[0], x - r), std::min(shown[1], y - r), std::max(shown[2], x + r),
               std::max(shown[3], y + r)};
    }
    const double x_margin = (shown[2] - shown[0]) / 10, y_margin = (shown[3] - shown[1]) / 10;
    // The triangle lies in the sampling rectangle, which the box holds.
    EXPECT_NEAR(shown[0] - frame[0], x_margin, 0.02);
    EXPECT_NEAR(frame[2] - shown[2], x_margin, 0.02);
    EXPECT_NEAR(shown[1] - frame[1], y_margin, 0.02);
    EXPECT_NEAR(frame[3] - shown[3], y_margin, 0.02);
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
