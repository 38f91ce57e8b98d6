// SPDX-FileCopyrightText: 2026 The tochki developers
// SPDX-License-Identifier: MIT
// Every text of the picture as a renderer draws it: rsvg-convert draws each
// <text> alone (with the font settings it inherits) in a strip of its own,
// and the ink found there, moved back to where the picture puts the text,
// must lie inside the page and meet no other text's ink; the widths the
// picture lays its texts out by are never narrower than the ink drawn.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "export/svg_fixture.h"
#include "export/text_width.h"

namespace tochki::test {
namespace {

// One <text> of the picture: the element, the groups it lies in (their
// attributes), its baseline's y, its font size, its body, and the box its
// ink takes on the page.
struct PictureText {
  std::string element;
  std::vector<std::string> groups;
  double y = 0, font_size = 12;
  std::string body;
  double left = 0, top = 0, right = 0, bottom = 0;
  bool inked = false;
};

std::string Attribute(const std::string& element, const std::string& name) {
  const auto m = Matches(element, "\\s" + name + "=\"([^\"]*)\"");
  return m.empty() ? "" : m[0][0];
}

std::string Unescaped(std::string text) {
  static const std::pair<std::string, std::string> kEntities[] = {
      {"&lt;", "<"}, {"&gt;", ">"}, {"&quot;", "\""}, {"&apos;", "'"}, {"&amp;", "&"}};
  for (const auto& [entity, plain] : kEntities) {
    for (size_t at; (at = text.find(entity)) != std::string::npos;)
      text.replace(at, entity.size(), plain);
  }
  return text;
}

// The picture's texts, one a line as it writes them, with the groups open
// around each.
std::vector<PictureText> TextsOf(const std::string& svg, double root_font_size) {
  std::vector<PictureText> texts;
  std::vector<std::string> open;
  std::istringstream lines(svg);
  for (std::string line; std::getline(lines, line);) {
    if (line.starts_with("<g") && !line.ends_with("/>")) {
      open.push_back(line.substr(2, line.size() - 3));
    } else if (line.starts_with("</g>")) {
      if (!open.empty()) open.pop_back();
    } else if (line.starts_with("<text")) {
      PictureText t;
      t.element = line;
      t.groups = open;
      t.y = std::stod(Attribute(line, "y"));
      t.font_size = root_font_size;
      for (const std::string& g : open) {
        if (const std::string size = Attribute(" " + g, "font-size"); !size.empty()) {
          t.font_size = std::stod(size);
        }
      }
      if (const std::string size = Attribute(line, "font-size"); !size.empty()) {
        t.font_size = std::stod(size);
      }
      const auto body = Matches(line, ">([^<]*)</text>");
      t.body = body.empty() ? "" : Unescaped(body[0][0]);
      texts.push_back(t);
    }
  }
  return texts;
}

constexpr int kPad = 300, kStrip = 50, kBaseline = 32;

// Draws every text in a strip of its own (its x kept, shifted by kPad; its
// baseline at kBaseline in the strip) and reads back each one's ink.
void FindInk(const std::string& svg, std::vector<PictureText>& texts, double page_width) {
  const std::string family = Attribute(svg.substr(svg.find("<svg")), "font-family");
  const std::string size = Attribute(svg.substr(svg.find("<svg")), "font-size");
  const int width = static_cast<int>(page_width) + 2 * kPad;
  const int height = static_cast<int>(texts.size()) * kStrip;
  std::string strips = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" +
                       std::to_string(width) + "\" height=\"" + std::to_string(height) +
                       "\" font-family=\"" + family + "\" font-size=\"" + size + "\">\n";
  for (size_t k = 0; k < texts.size(); ++k) {
    const double shift = static_cast<double>(k * kStrip + kBaseline) - texts[k].y;
    strips +=
        "<g transform=\"translate(" + std::to_string(kPad) + " " + std::to_string(shift) + ")\">\n";
    for (const std::string& g : texts[k].groups) strips += "<g" + g + ">\n";
    strips += texts[k].element + "\n";
    for (size_t g = 0; g < texts[k].groups.size(); ++g) strips += "</g>\n";
    strips += "</g>\n";
  }
  strips += "</svg>\n";
  std::string error;
  const Image image = Rendered(strips, &error, "white");
  ASSERT_EQ(image.width, width) << error;
  for (size_t k = 0; k < texts.size(); ++k) {
    PictureText& t = texts[k];
    int x0 = width, x1 = -1, y0 = kStrip, y1 = -1;
    for (int y = 0; y < kStrip; ++y) {
      for (int x = 0; x < width; ++x) {
        const Rgb p = image.At(x, static_cast<int>(k) * kStrip + y);
        if (std::min({p.r, p.g, p.b}) >= 235) continue;
        x0 = std::min(x0, x), x1 = std::max(x1, x), y0 = std::min(y0, y), y1 = std::max(y1, y);
      }
    }
    t.inked = x1 >= 0;
    if (!t.inked) continue;
    // The ink must not touch its strip's edges, or it was cut.
    EXPECT_GT(y0, 0) << t.element;
    EXPECT_LT(y1, kStrip - 1) << t.element;
    t.left = x0 - kPad, t.right = x1 + 1 - kPad;
    t.top = t.y + (y0 - kBaseline), t.bottom = t.y + (y1 + 1 - kBaseline);
  }
}

struct TextCase {
  const char* name;
  Inputs in;
  uint16_t count;  // 0: no classification (inputs whose points leave the Real range)
};

// Every text inside the page, no two texts' ink meeting, and each text's
// laid-out width at least its ink's, over runs small, large, far from the
// origin and tiny, and the longest numbers the inputs can have.
TEST(SvgTextTest, EveryTextInsideThePageAndNoTwoMeet) {
  const double big = Real::Largest().ToDouble();
  const TextCase cases[] = {
      {"the usual run", {0, 0, 0.25, 1}, 1000},
      {"large coordinates", {123456.7, -98765.4, 0.003, 0.01}, 300},
      {"huge", {1e15, -2e15, 7e15, 2e15}, 300},
      {"tiny, far out", {-3.5e-20, 1e-25, 1e-30, 3e-30}, 100},
      {"the longest numbers",
       {-1.23456789012e-30, 1.23456789012e30, -9.87654321098e-35, 1.23456789012e-30},
       200},
      {"negative side", {5, -10, 0.4, -2}, 50},
      {"side 0", {1, 2, 0.5, 0}, 20},
      {"a disc over the triangle", {0, 0, 5, 1}, 200},
      {"no points", {0, 0, 0.25, 1}, 0},
      {"near the largest Real", {0.5 * big, -1e20, 1, 1}, 0},
      {"the largest side", {-0.5 * big, 0.25 * big, 0.25 * big, -0.5 * big}, 0},
  };
  for (const TextCase& c : cases) {
    SCOPED_TRACE(c.name);
    const RunState s = c.count > 0 ? ClassifiedRun(c.in, c.count, 5) : MakeState(c.in, 0);
    const std::string svg = Picture(s, 5, "1.0.0");
    const std::string root = svg.substr(svg.find("<svg"));
    const double width = std::stod(Attribute(root, "width"));
    const double height = std::stod(Attribute(root, "height"));
    std::vector<PictureText> texts = TextsOf(svg, std::stod(Attribute(root, "font-size")));
    ASSERT_GE(texts.size(), 20u);
    FindInk(svg, texts, width);
    for (const PictureText& t : texts) {
      ASSERT_TRUE(t.inked) << t.element;
      EXPECT_TRUE(t.left >= 0 && t.top >= 0 && t.right <= width && t.bottom <= height)
          << t.element << ": ink " << t.left << ".." << t.right << " by " << t.top << ".."
          << t.bottom << " on a page of " << width << " by " << height;
      // An oblique face leans out of its advances by up to a quarter em.
      const double lean = Attribute(t.element, "font-style") == "italic" ? t.font_size / 4 : 0;
      EXPECT_LE(t.right - t.left, TextWidth(t.body, t.font_size) + lean + 1) << t.element;
    }
    for (size_t i = 0; i < texts.size(); ++i) {
      for (size_t j = i + 1; j < texts.size(); ++j) {
        const PictureText &a = texts[i], &b = texts[j];
        const bool meet =
            a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
        EXPECT_FALSE(meet) << a.element << "\nmeets\n" << b.element;
      }
    }
  }
}

}  // namespace
}  // namespace tochki::test
