// SPDX-FileCopyrightText: 2026 The tochki developers
// SPDX-License-Identifier: MIT
#include "export/json.h"

#include <charconv>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>

#include "export/estimate.h"
#include "export/point_texts.h"
#include "export/row_number.h"
#include "export/staged_text.h"
#include "real/shortest.h"
#include "run/region_shape.h"

namespace tochki {
namespace {

// The record is written by hand, a member at a time: each member's name is
// one of this file's literals, written whole with its quotes and colon and
// the comma (or the bracket) before it, and each value is a number, which
// needs no quotes and no escape. Only the version is a string.

// The longest number: a Real's shortest text (kShortestMax), a double's
// (24 characters at most) or a count's (10).
constexpr size_t kNumberRoom = kShortestMax;

// A Real as the CSV writes it: the shortest text that reads back as it.
char* PutValue(char* at, Real value) {
  return at + ShortestChars(value, at);
}

// The shortest text that reads back as the same double, 0 for -0. Every
// double here comes from Reals (below 2^128) by a few operations, so it is
// finite.
char* PutValue(char* at, double value) {
  return std::to_chars(at, at + kNumberRoom, value == 0 ? 0.0 : value).ptr;
}

// A count, in decimal.
char* PutValue(char* at, uint32_t value) {
  return std::to_chars(at, at + kNumberRoom, value).ptr;
}

// `piece`, a member's name in quotes and its colon after what comes before
// it, then the member's value.
template <typename Number>
void Member(StagedText& out, std::string_view piece, Number value) {
  char* at = out.Room(piece.size() + kNumberRoom);
  std::memcpy(at, piece.data(), piece.size());
  out.Done(PutValue(at + piece.size(), value));
}

// The letter of a control character's short escape in JSON ('n' for a line
// feed), or 0 where it has none.
char ShortEscape(char c) {
  switch (c) {
    case '\b':
      return 'b';
    case '\t':
      return 't';
    case '\n':
      return 'n';
    case '\f':
      return 'f';
    case '\r':
      return 'r';
    default:
      return 0;
  }
}

// `text` as a JSON string: in quotes, with '"', '\\' and the control
// characters escaped (by their short escape where they have one, else as
// \u00XX); any other byte as it is.
void PutString(StagedText& out, std::string_view text) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  out.Piece("\"");
  for (const char c : text) {
    char* at = out.Room(6);
    const auto byte = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\') {
      *at++ = '\\';
      *at++ = c;
    } else if (byte >= 0x20) {
      *at++ = c;
    } else if (const char letter = ShortEscape(c); letter != 0) {
      *at++ = '\\';
      *at++ = letter;
    } else {
      at = Put(at, "\\u00");
      *at++ = kHex[byte >> 4];
      *at++ = kHex[byte & 0xF];
    }
    out.Done(at);
  }
  out.Piece("\"");
}

void Inputs(StagedText& out, const RunState& s) {
  Member(out, R"(,"inputs":{"Xc":)", s.Xc);
  Member(out, R"(,"Yc":)", s.Yc);
  Member(out, R"(,"Rc":)", s.Rc);
  Member(out, R"(,"a":)", s.a);
  out.Piece("}");
}

void Verdicts(StagedText& out, const AreaEstimate& e) {
  Member(out, R"(,"verdicts":{"0":)", e.verdicts[0]);
  Member(out, R"(,"1":)", e.verdicts[1]);
  Member(out, R"(,"2":)", e.verdicts[2]);
  out.Piece("}");
}

// The rectangle the points are drawn from (run/region_shape.h).
void Rectangle(StagedText& out, const SamplingRectangle& r, double area) {
  Member(out, R"(,"rectangle":{"x_min":)", r.Left());
  Member(out, R"(,"x_max":)", r.Right());
  Member(out, R"(,"y_min":)", r.Bottom());
  Member(out, R"(,"y_max":)", r.Top());
  Member(out, R"(,"area":)", area);
  out.Piece("}");
}

// The names are the record's own (docs/run-record.schema.json).
void Area(StagedText& out, const AreaEstimate& e) {
  Member(out, R"(,"area":{"in_region":)", e.in_region);
  Member(out, R"(,"estimate":)", e.estimate);
  Member(out, R"(,"low":)", e.low);
  Member(out, R"(,"high":)", e.high);
  Member(out, R"(,"half_width":)", e.half_width);
  Member(out, R"(,"confidence":)", 0.95);
  Member(out, R"(,"exact":)", e.exact);
  Member(out, R"(,"standard_error":)", e.standard_error_at_exact);
  Member(out, R"(,"standard_errors":)", e.gap_in_standard_errors);
  out.Piece("}");
}

// A point's object around its coordinates: its names, commas and brackets
// (28 bytes), its number (4 digits at most) and its verdict (one digit,
// three at most); and the room asked for one, which holds its number's
// whole buffer (RowNumber::kRoom), its verdict at its longest and each
// coordinate's slot whole.
constexpr size_t kPointBytes = 28 + 4 + 3;
constexpr size_t kPointRoom = 28 + RowNumber::kRoom + kNumberRoom + 2 * size_t{kShortestMax};

// Each point an object of four members, {"n":1,"x":0.4268135429593,
// "y":0.578359148545,"verdict":0}, its coordinates the CSV's text.
void Points(StagedText& out, const RunState& s, const PointTexts& texts, uint32_t count) {
  out.Piece(R"(,"points":[)");
  RowNumber n;
  for (uint32_t k = 1; k <= count; ++k, n.Next()) {
    const Dot& p = s.Tochka[static_cast<uint16_t>(k)];
    char* at = out.Room(kPointRoom);
    if (k > 1) *at++ = ',';
    at = Put(at, R"({"n":)");
    at = n.Put(at);
    at = Put(at, R"(,"x":)");
    at = texts.PutX(k, at);
    at = Put(at, R"(,"y":)");
    at = texts.PutY(k, at);
    at = Put(at, R"(,"verdict":)");
    at = PutValue(at, uint32_t{p.Flag});
    *at++ = '}';
    out.Done(at);
  }
  out.Piece("]");
}

}  // namespace

std::string JsonText(const RunRecord& run) {
  const RunState& s = run.state;
  const AreaEstimate e = EstimateArea(run);
  std::optional<PointTexts> own;
  const PointTexts& texts = PointTextsOf(run, own);
  std::string text;
  // The whole record: its head, under 1 KiB with its numbers at their
  // longest and the version aside, then the points.
  text.reserve(1024 + 6 * run.version.size() + texts.Size() + e.count * kPointBytes);
  StagedText out(text);
  out.Piece(R"({"program":"tochki","version":)");
  PutString(out, run.version);
  Inputs(out, s);
  Member(out, R"(,"seed":)", run.seed);
  Member(out, R"(,"count":)", e.count);
  Verdicts(out, e);
  Rectangle(out, ShapeOf(s).rectangle, e.rectangle_area);
  Area(out, e);
  Points(out, s, texts, e.count);
  out.Piece("}\n");
  out.Flush();
  return text;
}

}  // namespace tochki
