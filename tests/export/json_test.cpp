// SPDX-FileCopyrightText: 2026 The tochki developers
// SPDX-License-Identifier: MIT
// The JSON record where its numbers are at their extremes: inputs near the
// ends of the Real range and points by hand, read back by RapidJSON's
// parser (the record's text as a whole is checked against its schema and
// the CSV in readers_test.py).
#include "export/json.h"

#include <gtest/gtest.h>
#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "real/real.h"
#include "support/run_inputs.h"

namespace tochki::test {
namespace {

TEST(JsonTextTest, ExtremeNumbersAreValidJsonAndReadBack) {
  const Inputs cases[] = {
      {-1.7e38, 1.7e38, 1.7e38, 1.7e38},
      {2.94e-39, -2.94e-39, -1e-30, 2.94e-39},
      {0, 0, 0, -1.7e38},
  };
  for (const Inputs& in : cases) {
    RunState s = MakeState(in, 2);
    s.Tochka[1] = {s.Xc, s.Yc, 2};
    s.Tochka[2] = {s.a, s.Rc, 0};
    const std::string text = JsonText(RunRecord{s, 4294967295u, "1.0.0"});
    rapidjson::Document d;
    d.Parse<rapidjson::kParseFullPrecisionFlag>(text.c_str());
    ASSERT_FALSE(d.HasParseError()) << text;
    EXPECT_EQ(text.find('\n'), text.size() - 1);
    EXPECT_EQ(d["seed"].GetUint(), 4294967295u);
    // Each Real's text reads back as the same Real.
    auto real = [](const rapidjson::Value& v) { return Real::FromDouble(v.GetDouble()); };
    EXPECT_EQ(real(d["inputs"]["Xc"]), s.Xc) << text;
    EXPECT_EQ(real(d["inputs"]["a"]), s.a) << text;
    EXPECT_EQ(real(d["points"][1]["x"]), s.a) << text;
    EXPECT_EQ(real(d["points"][1]["y"]), s.Rc) << text;
    // (By name: RapidJSON's member iterators are ambiguous to C++20's
    // reversed comparisons.)
    const std::pair<const char*, std::vector<const char*>> groups[] = {
        {"rectangle", {"x_min", "x_max", "y_min", "y_max", "area"}},
        {"area",
         {"estimate", "low", "high", "half_width", "confidence", "exact", "standard_error",
          "standard_errors"}},
    };
    for (const auto& [group, names] : groups) {
      for (const char* name : names) {
        ASSERT_TRUE(d[group].HasMember(name)) << group << "." << name;
        ASSERT_TRUE(d[group][name].IsNumber()) << group << "." << name;
        EXPECT_TRUE(std::isfinite(d[group][name].GetDouble())) << group << "." << name;
      }
    }
    EXPECT_EQ(d["verdicts"]["2"].GetUint(), 1u);
  }
}

// The version, the record's one string, escaped as RapidJSON's writer
// escapes a string (every ASCII byte, NUL, quote and backslash among them,
// and UTF-8 letters), and read back whole.
TEST(JsonTextTest, TheVersionIsEscapedAsAJsonWriterEscapesIt) {
  std::string version(1, '\0');
  for (int c = 1; c < 0x80; ++c) version.push_back(static_cast<char>(c));
  version += "\"1.0\\\"версия";
  const RunState s = MakeState({0, 0, 0.25, 1}, 0);
  const std::string text = JsonText(RunRecord{s, 7, version});
  rapidjson::StringBuffer buffer;
  rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
  writer.String(version.data(), static_cast<rapidjson::SizeType>(version.size()));
  const std::string head =
      std::string(R"({"program":"tochki","version":)") + buffer.GetString() + ",";
  EXPECT_EQ(text.substr(0, head.size()), head);
  rapidjson::Document d;
  d.Parse(text.c_str());
  ASSERT_FALSE(d.HasParseError()) << text;
  EXPECT_EQ(std::string(d["version"].GetString(), d["version"].GetStringLength()), version);
}

}  // namespace
}  // namespace tochki::test
