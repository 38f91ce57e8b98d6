// SPDX-FileCopyrightText: 2026 The tochki developers
// SPDX-License-Identifier: MIT
#include "export/json.h"

#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <charconv>
#include <string_view>

#include "export/estimate.h"
#include "real/shortest.h"
#include "run/region_shape.h"

namespace tochki {
namespace {

using Writer = rapidjson::Writer<rapidjson::StringBuffer>;

// The numbers are the program's own text, handed to the writer as they are.
void RealValue(Writer& w, Real value) {
  char text[kShortestMax];
  w.RawValue(text, static_cast<size_t>(ShortestChars(value, text)), rapidjson::kNumberType);
}

// The shortest text that reads back as the same double. Every double here
// comes from Reals (below 2^128) by a few operations, so it is finite.
void DoubleValue(Writer& w, double value) {
  char text[32];
  const char* end = std::to_chars(text, text + sizeof text, value == 0 ? 0.0 : value).ptr;
  w.RawValue(text, static_cast<size_t>(end - text), rapidjson::kNumberType);
}

void Key(Writer& w, const char* key) {
  w.Key(key);
}

void Inputs(Writer& w, const RunState& s) {
  Key(w, "inputs");
  w.StartObject();
  Key(w, "Xc");
  RealValue(w, s.Xc);
  Key(w, "Yc");
  RealValue(w, s.Yc);
  Key(w, "Rc");
  RealValue(w, s.Rc);
  Key(w, "a");
  RealValue(w, s.a);
  w.EndObject();
}

// The rectangle the points are drawn from (run/region_shape.h).
void Rectangle(Writer& w, const SamplingRectangle& r, double area) {
  Key(w, "rectangle");
  w.StartObject();
  Key(w, "x_min");
  DoubleValue(w, r.Left());
  Key(w, "x_max");
  DoubleValue(w, r.Right());
  Key(w, "y_min");
  DoubleValue(w, r.Bottom());
  Key(w, "y_max");
  DoubleValue(w, r.Top());
  Key(w, "area");
  DoubleValue(w, area);
  w.EndObject();
}

void Area(Writer& w, const AreaEstimate& e) {
  Key(w, "area");
  w.StartObject();
  Key(w, "in_region");
  w.Uint(e.in_region);
  for (const auto& [key, value] :
       {std::pair{"estimate", e.estimate}, std::pair{"low", e.low}, std::pair{"high", e.high},
        std::pair{"half_width", e.half_width}, std::pair{"confidence", 0.95},
        std::pair{"exact", e.exact}, std::pair{"standard_error", e.standard_error_at_exact},
        std::pair{"standard_errors", e.gap_in_standard_errors}}) {
    Key(w, key);
    DoubleValue(w, value);
  }
  w.EndObject();
}

// Each point's object, {"index":1,"x":0.4268135429593,"y":0.578359148545,
// "verdict":0}, is built in place as the CSV's row is, names and numbers
// needing no escapes, and handed to the writer whole: half the cost of
// writing its members one by one, for the bulk of the record.
void Points(Writer& w, const RunState& s, uint32_t count) {
  Key(w, "points");
  w.StartArray();
  for (uint32_t k = 1; k <= count; ++k) {
    const Dot& p = s.Tochka[static_cast<uint16_t>(k)];
    char object[64 + 2 * kShortestMax];
    char* at = object;
    auto put = [&at](std::string_view text) {
      for (const char c : text) *at++ = c;
    };
    put("{\"index\":");
    at = std::to_chars(at, at + 16, k).ptr;
    put(",\"x\":");
    at += ShortestChars(p.X, at);
    put(",\"y\":");
    at += ShortestChars(p.Y, at);
    put(",\"verdict\":");
    *at++ = static_cast<char>('0' + p.Flag);
    *at++ = '}';
    w.RawValue(object, static_cast<size_t>(at - object), rapidjson::kObjectType);
  }
  w.EndArray();
}

}  // namespace

std::string JsonText(const RunRecord& run) {
  const RunState& s = run.state;
  const AreaEstimate e = EstimateArea(run);
  rapidjson::StringBuffer buffer;
  buffer.Reserve(512 + e.count * size_t{64});
  Writer w(buffer);
  w.StartObject();
  Key(w, "program");
  w.String("tochki");
  Key(w, "version");
  w.String(run.version.data(), static_cast<rapidjson::SizeType>(run.version.size()));
  Inputs(w, s);
  Key(w, "seed");
  w.Uint(run.seed);
  Key(w, "count");
  w.Uint(e.count);
  Key(w, "verdicts");
  w.StartObject();
  for (const char* verdict : {"0", "1", "2"}) {
    Key(w, verdict);
    w.Uint(e.verdicts[static_cast<size_t>(*verdict - '0')]);
  }
  w.EndObject();
  Rectangle(w, ShapeOf(s).rectangle, e.rectangle_area);
  Area(w, e);
  Points(w, s, e.count);
  w.EndObject();
  std::string text(buffer.GetString(), buffer.GetSize());
  text.push_back('\n');
  return text;
}

}  // namespace tochki
