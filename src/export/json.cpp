// SPDX-FileCopyrightText: 2026 The tochki developers
// SPDX-License-Identifier: MIT
#include "export/json.h"

#include <rapidjson/writer.h>

#include <charconv>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "export/estimate.h"
#include "export/point_texts.h"
#include "real/shortest.h"
#include "run/region_shape.h"

namespace tochki {
namespace {

// Where the writer puts the record: straight into the text the file
// takes, with no buffer to copy it out of but a small one for the
// brackets, commas and colons, which come a character at a time (one
// std::string::push_back each cost more than the rest of the record).
class TextStream {
 public:
  using Ch = char;
  explicit TextStream(std::string& text) : text_(text) {}
  void Put(char c) {
    if (used_ == sizeof staged_) Flush();
    staged_[used_++] = c;
  }
  void Append(std::string_view piece) {
    if (piece.size() > sizeof staged_ - used_) Flush();
    if (piece.size() > sizeof staged_) {
      text_.append(piece);
      return;
    }
    std::memcpy(staged_ + used_, piece.data(), piece.size());
    used_ += piece.size();
  }
  // The characters staged, into the text.
  void Flush() {
    text_.append(staged_, used_);
    used_ = 0;
  }

 private:
  std::string& text_;
  char staged_[512];
  size_t used_ = 0;
};

// RapidJSON's writer, which places the record's brackets, commas and
// colons (and checks, in a debug build, that names and values alternate),
// with one way in for a member's name and one for a number that copy the
// program's own text whole. The writer's Key and RawValue take a text a
// character at a time, Key looking at each for an escape: for a thousand
// points that made the record a quarter slower to write than when each
// point's object was built by hand. (Its RawNumber writes the text as a
// string, in quotes.)
class RecordWriter : public rapidjson::Writer<TextStream> {
 public:
  explicit RecordWriter(TextStream& stream) : Writer(stream) {}

  // A member's name: one of this file's literals, none needing an escape.
  void Name(std::string_view name) {
    Prefix(rapidjson::kStringType);
    os_->Put('"');
    os_->Append(name);
    os_->Put('"');
  }

  // A number's text, as the program writes it.
  void Number(std::string_view text) {
    Prefix(rapidjson::kNumberType);
    os_->Append(text);
  }
};

// A Real as the CSV writes it: the shortest text that reads back as it.
void RealValue(RecordWriter& w, Real value) {
  char text[kShortestMax];
  w.Number({text, static_cast<size_t>(ShortestChars(value, text))});
}

// The shortest text that reads back as the same double. Every double here
// comes from Reals (below 2^128) by a few operations, so it is finite.
void DoubleValue(RecordWriter& w, double value) {
  char text[32];
  const char* end = std::to_chars(text, text + sizeof text, value == 0 ? 0.0 : value).ptr;
  w.Number({text, static_cast<size_t>(end - text)});
}

// A count, in decimal.
void CountValue(RecordWriter& w, uint32_t value) {
  char text[16];
  const char* end = std::to_chars(text, text + sizeof text, value).ptr;
  w.Number({text, static_cast<size_t>(end - text)});
}

void Inputs(RecordWriter& w, const RunState& s) {
  w.Name("inputs");
  w.StartObject();
  for (const auto& [name, value] :
       {std::pair{"Xc", s.Xc}, std::pair{"Yc", s.Yc}, std::pair{"Rc", s.Rc}, std::pair{"a", s.a}}) {
    w.Name(name);
    RealValue(w, value);
  }
  w.EndObject();
}

// The rectangle the points are drawn from (run/region_shape.h).
void Rectangle(RecordWriter& w, const SamplingRectangle& r, double area) {
  w.Name("rectangle");
  w.StartObject();
  for (const auto& [name, value] :
       {std::pair{"x_min", r.Left()}, std::pair{"x_max", r.Right()}, std::pair{"y_min", r.Bottom()},
        std::pair{"y_max", r.Top()}, std::pair{"area", area}}) {
    w.Name(name);
    DoubleValue(w, value);
  }
  w.EndObject();
}

// The names are the record's own (docs/run-record.schema.json).
void Area(RecordWriter& w, const AreaEstimate& e) {
  w.Name("area");
  w.StartObject();
  w.Name("in_region");
  CountValue(w, e.in_region);
  for (const auto& [name, value] :
       {std::pair{"estimate", e.estimate}, std::pair{"low", e.low}, std::pair{"high", e.high},
        std::pair{"half_width", e.half_width}, std::pair{"confidence", 0.95},
        std::pair{"exact", e.exact}, std::pair{"standard_error", e.standard_error_at_exact},
        std::pair{"standard_errors", e.gap_in_standard_errors}}) {
    w.Name(name);
    DoubleValue(w, value);
  }
  w.EndObject();
}

// Each point an object of four members, {"n":1,"x":0.4268135429593,
// "y":0.578359148545,"verdict":0}, its coordinates the CSV's text.
void Points(RecordWriter& w, const RunRecord& run, uint32_t count) {
  const RunState& s = run.state;
  std::optional<PointTexts> own;
  const PointTexts& texts = PointTextsOf(run, own);
  w.Name("points");
  w.StartArray();
  for (uint32_t k = 1; k <= count; ++k) {
    const Dot& p = s.Tochka[static_cast<uint16_t>(k)];
    w.StartObject();
    w.Name("n");
    CountValue(w, k);
    w.Name("x");
    w.Number(texts.X(k));
    w.Name("y");
    w.Number(texts.Y(k));
    w.Name("verdict");
    CountValue(w, p.Flag);
    w.EndObject();
  }
  w.EndArray();
}

}  // namespace

std::string JsonText(const RunRecord& run) {
  const RunState& s = run.state;
  const AreaEstimate e = EstimateArea(run);
  // A point's object takes some 70 bytes, 100 at most.
  std::string text;
  text.reserve(1024 + e.count * size_t{100});
  TextStream stream(text);
  RecordWriter w(stream);
  w.StartObject();
  w.Name("program");
  w.String("tochki");
  w.Name("version");
  w.String(run.version.data(), static_cast<rapidjson::SizeType>(run.version.size()));
  Inputs(w, s);
  w.Name("seed");
  CountValue(w, run.seed);
  w.Name("count");
  CountValue(w, e.count);
  w.Name("verdicts");
  w.StartObject();
  for (const char* verdict : {"0", "1", "2"}) {
    w.Name(verdict);
    CountValue(w, e.verdicts[static_cast<size_t>(*verdict - '0')]);
  }
  w.EndObject();
  Rectangle(w, ShapeOf(s).rectangle, e.rectangle_area);
  Area(w, e);
  Points(w, run, e.count);
  w.EndObject();
  stream.Flush();
  text.push_back('\n');
  return text;
}

}  // namespace tochki
