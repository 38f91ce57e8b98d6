// SPDX-FileCopyrightText: 2026 The tochki developers
// SPDX-License-Identifier: MIT
// Any run through the exports: the inputs, the count and the seed from the
// input, the points drawn and classified as a run does (a run that stops on
// an arithmetic error writes no files, and is skipped), or, where the input
// asks, replaced by points and verdicts of its own (any Reals). Checked:
// - the CSV is its header and one row a point, and each row reads back (by
//   the program's exact decimal reader) to the point's X and Y and verdict;
// - the JSON record is one line of valid JSON whose inputs, count, seed,
//   verdict counts and points are the run's, every point's numbers the very
//   text of its CSV row, every other number finite;
// - the SVG is well-formed XML (a small checker here, and libxml2 where the
//   build has it), no number in it is NaN or infinite, and each verdict's
//   group holds one dot for each of its points.
//
// Input: bytes 0..23 Xc, Yc, Rc and a as 6-byte Real patterns; 24..25 the
// count (little-endian, modulo 1001); 26..29 the seed; byte 30 bit 0 set:
// the following 13-byte records (a Real pattern for X, one for Y, a byte
// whose value modulo 3 is the verdict) replace the first points.
#include <rapidjson/document.h>
#include <rapidjson/error/en.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#ifdef TOCHKI_FUZZ_LIBXML2
#include <libxml/parser.h>
#endif

#include "base/stop.h"
#include "export/csv.h"
#include "export/json.h"
#include "export/run_record.h"
#include "export/svg.h"
#include "fuzz_check.h"
#include "fuzz_run_input.h"
#include "real/read_decimal.h"
#include "real/shortest.h"
#include "region/classify.h"

namespace {

using tochki::Real;

using tochki::fuzz::Reader;
using tochki::fuzz::Stopped;
using tochki::fuzz::ThrowOnEnd;

std::string_view Input(const uint8_t* data, size_t size) {
  return {reinterpret_cast<const char*>(data), std::min<size_t>(size, 64)};
}

// A number as the CSV writes it, read back exactly; false if it is not one.
bool ReadNumber(std::string_view text, Real& out) {
  bool negative = false;
  if (!text.empty() && text[0] == '-') {
    negative = true;
    text.remove_prefix(1);
  }
  const tochki::Mantissa m = tochki::ReadMantissa(text);
  if (m.length == 0 || m.too_big) return false;
  int exponent = 0;
  std::string_view rest = text.substr(m.length);
  if (!rest.empty()) {
    if (rest[0] != 'e' || rest.size() < 2) return false;
    rest.remove_prefix(1);
    bool neg = false;
    if (rest[0] == '-') {
      neg = true;
      rest.remove_prefix(1);
    }
    if (rest.empty() || rest.size() > 3) return false;
    for (char c : rest) {
      if (c < '0' || c > '9') return false;
      exponent = exponent * 10 + (c - '0');
    }
    if (neg) exponent = -exponent;
  }
  const tochki::RoundedReal r = tochki::MantissaToReal(m, exponent);
  if (r.overflow || r.underflow) return false;
  out = negative ? -r.value : r.value;
  return true;
}

std::vector<std::string_view> Split(std::string_view s, char sep) {
  std::vector<std::string_view> parts;
  size_t start = 0;
  for (;;) {
    const size_t end = s.find(sep, start);
    parts.push_back(s.substr(start, end - start));
    if (end == std::string_view::npos) return parts;
    start = end + 1;
  }
}

// The CSV's rows, checked against the run; the texts of each row's x and y.
std::vector<std::array<std::string, 2>> CheckCsv(std::string_view input, const std::string& csv,
                                                 const tochki::RunState& s) {
  auto fail = [&](const std::string& what, const std::string& want, std::string_view got) {
    tochki::fuzz::Fail(("CSV: " + what).c_str(), input, want,
                       "\"" + tochki::fuzz::Shown(got) + "\"");
  };
  if (csv.empty() || csv.back() != '\n') fail("ends with a line end", "...\\n", csv);
  std::vector<std::string_view> lines =
      Split(std::string_view(csv).substr(0, csv.size() - 1), '\n');
  if (lines.size() != size_t{s.max} + 1)
    fail("rows", std::to_string(s.max + 1) + " lines", std::to_string(lines.size()));
  if (lines[0] != "n,x,y,verdict") fail("header", "n,x,y,verdict", lines[0]);
  std::vector<std::array<std::string, 2>> texts;
  for (uint16_t k = 1; k <= s.max; ++k) {
    const std::string_view line = lines[k];
    const std::vector<std::string_view> f = Split(line, ',');
    const tochki::Dot& p = s.Tochka[k];
    if (f.size() != 4) fail("row " + std::to_string(k) + " fields", "4", line);
    if (f[0] != std::to_string(k))
      fail("row " + std::to_string(k) + " index", std::to_string(k), line);
    Real x, y;
    if (!ReadNumber(f[1], x) || !(x == p.X) || x.Negative() != p.X.Negative())
      fail("row " + std::to_string(k) + " x", tochki::ShortestText(p.X), f[1]);
    if (!ReadNumber(f[2], y) || !(y == p.Y))
      fail("row " + std::to_string(k) + " y", tochki::ShortestText(p.Y), f[2]);
    if (f[3] != std::string(1, static_cast<char>('0' + p.Flag)))
      fail("row " + std::to_string(k) + " verdict", std::to_string(p.Flag), f[3]);
    texts.push_back({std::string(f[1]), std::string(f[2])});
  }
  return texts;
}

void CheckJson(std::string_view input, const std::string& json, const tochki::RunState& s,
               uint32_t seed, const std::vector<std::array<std::string, 2>>& rows,
               const std::array<uint32_t, 3>& counts) {
  auto fail = [&](const std::string& what, const std::string& want, const std::string& got) {
    tochki::fuzz::Fail(("JSON: " + what).c_str(), input, want, got);
  };
  if (json.empty() || json.back() != '\n' || json.find('\n') != json.size() - 1)
    fail("one line ended by LF", "one line",
         std::to_string(std::count(json.begin(), json.end(), '\n')) + " LFs");
  // The numbers as their texts, so the points compare with the CSV's.
  rapidjson::Document raw;
  raw.Parse<rapidjson::kParseNumbersAsStringsFlag | rapidjson::kParseValidateEncodingFlag>(
      json.data(), json.size());
  if (raw.HasParseError())
    fail("parses", "valid JSON",
         std::string(rapidjson::GetParseError_En(raw.GetParseError())) + " at " +
             std::to_string(raw.GetErrorOffset()));
  rapidjson::Document doc;
  doc.Parse<rapidjson::kParseFullPrecisionFlag>(json.data(), json.size());
  if (doc.HasParseError() || !doc.IsObject()) fail("parses as numbers", "an object", "not");

  auto member = [&](const rapidjson::Value& v, const char* name) -> const rapidjson::Value& {
    if (!v.IsObject() || !v.HasMember(name))
      fail(std::string("member ") + name, "present", "absent");
    return v[name];
  };
  auto text = [&](const rapidjson::Value& v) -> std::string {
    if (!v.IsString()) fail("a number", "a number", "another kind");
    return {v.GetString(), v.GetStringLength()};
  };
  auto whole = [&](const rapidjson::Value& v, const char* what) -> uint64_t {
    if (!v.IsUint64()) fail(what, "a whole number", "another kind");
    return v.GetUint64();
  };
  const rapidjson::Value& in = member(raw, "inputs");
  const std::pair<const char*, Real> inputs[] = {
      {"Xc", s.Xc}, {"Yc", s.Yc}, {"Rc", s.Rc}, {"a", s.a}};
  for (const auto& [name, value] : inputs) {
    if (text(member(in, name)) != tochki::ShortestText(value))
      fail(std::string("input ") + name, tochki::ShortestText(value), text(member(in, name)));
  }
  if (whole(member(doc, "count"), "count") != s.max)
    fail("count", std::to_string(s.max), std::to_string(doc["count"].GetUint64()));
  if (whole(member(doc, "seed"), "seed") != seed)
    fail("seed", std::to_string(seed), std::to_string(doc["seed"].GetUint64()));
  const rapidjson::Value& verdicts = member(doc, "verdicts");
  for (int v = 0; v < 3; ++v) {
    const std::string key = std::to_string(v);
    if (whole(member(verdicts, key.c_str()), "a verdict's count") != counts[static_cast<size_t>(v)])
      fail("verdict " + key + " count", std::to_string(counts[static_cast<size_t>(v)]),
           std::to_string(verdicts[key.c_str()].GetUint64()));
  }
  if (whole(member(member(doc, "area"), "in_region"), "in_region") != counts[1] + counts[2])
    fail("in_region", std::to_string(counts[1] + counts[2]), "another");
  // Every number anywhere: finite (as a double, the parse gives inf for an
  // out-of-range text).
  std::vector<const rapidjson::Value*> todo = {&doc};
  while (!todo.empty()) {
    const rapidjson::Value* v = todo.back();
    todo.pop_back();
    if (v->IsObject()) {
      for (auto m = v->MemberBegin(); m != v->MemberEnd(); ++m) todo.push_back(&m->value);
    } else if (v->IsArray()) {
      for (const rapidjson::Value& e : v->GetArray()) todo.push_back(&e);
    } else if (v->IsDouble() && !std::isfinite(v->GetDouble())) {
      fail("a finite number", "finite", std::to_string(v->GetDouble()));
    }
  }
  const rapidjson::Value& points = member(raw, "points");
  if (!points.IsArray() || points.Size() != s.max)
    fail("points", std::to_string(s.max), points.IsArray() ? std::to_string(points.Size()) : "?");
  for (rapidjson::SizeType k = 0; k < points.Size(); ++k) {
    const rapidjson::Value& p = points[k];
    const tochki::Dot& dot = s.Tochka[static_cast<uint16_t>(k + 1)];
    if (text(member(p, "n")) != std::to_string(k + 1) || text(member(p, "x")) != rows[k][0] ||
        text(member(p, "y")) != rows[k][1] ||
        text(member(p, "verdict")) != std::to_string(dot.Flag))
      fail("point " + std::to_string(k + 1), rows[k][0] + "," + rows[k][1],
           text(member(p, "x")) + "," + text(member(p, "y")));
  }
}

// A small XML well-formedness check: one root element, every element
// closed in order, attributes quoted and not repeated, the five entities
// and character references only, no '<' in text or attribute values. It
// also counts the dots in each verdict's group and looks at every
// attribute value for NaN and infinity.
struct XmlCheck {
  std::string_view text;
  size_t at = 0;
  std::string error;
  std::array<uint32_t, 3> dots{};
  std::string bad_number;

  bool Fail(const std::string& e) {
    if (error.empty()) error = e + " at " + std::to_string(at);
    return false;
  }
  static bool NameChar(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_' || c == ':' ||
           c == '.';
  }
  bool References(std::string_view s) {
    for (size_t k = 0; k < s.size(); ++k) {
      if (s[k] == '<') return Fail("'<' in text");
      if (s[k] != '&') continue;
      const size_t semi = s.find(';', k);
      if (semi == std::string_view::npos) return Fail("'&' without ';'");
      const std::string_view ref = s.substr(k + 1, semi - k - 1);
      const bool named =
          ref == "amp" || ref == "lt" || ref == "gt" || ref == "quot" || ref == "apos";
      bool numeric = ref.size() > 1 && ref[0] == '#';
      if (numeric) {
        const bool hex = ref[1] == 'x';
        std::string_view digits = ref.substr(hex ? 2 : 1);
        numeric = !digits.empty() && std::all_of(digits.begin(), digits.end(), [hex](char c) {
          return hex ? std::isxdigit(static_cast<unsigned char>(c)) != 0
                     : std::isdigit(static_cast<unsigned char>(c)) != 0;
        });
      }
      if (!named && !numeric) return Fail("unknown entity &" + std::string(ref) + ";");
      k = semi;
    }
    return true;
  }
  void Spaces() {
    while (at < text.size() && std::isspace(static_cast<unsigned char>(text[at]))) ++at;
  }
  bool Run() {
    std::vector<std::string> open;
    std::vector<int> verdict_group;  // the verdict of each open element's group, or -1
    bool root_seen = false;
    while (at < text.size()) {
      const size_t lt = text.find('<', at);
      const std::string_view chars = text.substr(at, lt - at);
      if (open.empty() && chars.find_first_not_of(" \t\r\n") != std::string_view::npos)
        return Fail("text outside the root");
      if (!References(chars)) return false;
      if (lt == std::string_view::npos) break;
      at = lt;
      if (text.substr(at, 5) == "<?xml") {
        if (at != 0) return Fail("declaration not first");
        const size_t end = text.find("?>", at);
        if (end == std::string_view::npos) return Fail("open declaration");
        at = end + 2;
        continue;
      }
      if (text.substr(at, 4) == "<!--") {
        const size_t end = text.find("-->", at + 4);
        if (end == std::string_view::npos) return Fail("open comment");
        at = end + 3;
        continue;
      }
      if (text.substr(at, 9) == "<![CDATA[") {
        const size_t end = text.find("]]>", at);
        if (end == std::string_view::npos || open.empty()) return Fail("CDATA");
        at = end + 3;
        continue;
      }
      if (text.substr(at, 2) == "<!") return Fail("a declaration in the body");
      const bool closing = text.substr(at, 2) == "</";
      at += closing ? 2 : 1;
      const size_t name_start = at;
      while (at < text.size() && NameChar(text[at])) ++at;
      const std::string name(text.substr(name_start, at - name_start));
      if (name.empty() || std::isdigit(static_cast<unsigned char>(name[0])) || name[0] == '-')
        return Fail("a bad element name");
      if (closing) {
        Spaces();
        if (at >= text.size() || text[at] != '>') return Fail("a bad end tag");
        ++at;
        if (open.empty() || open.back() != name) return Fail("</" + name + "> closes nothing open");
        open.pop_back();
        verdict_group.pop_back();
        continue;
      }
      if (open.empty() && root_seen) return Fail("a second root");
      root_seen = true;
      std::vector<std::string> names;
      int verdict = verdict_group.empty() ? -1 : verdict_group.back();
      bool empty = false;
      for (;;) {
        const size_t before = at;
        Spaces();
        if (at >= text.size()) return Fail("an open tag");
        if (text[at] == '>') {
          ++at;
          break;
        }
        if (text.substr(at, 2) == "/>") {
          at += 2;
          empty = true;
          break;
        }
        if (at == before) return Fail("no space before an attribute");
        const size_t a = at;
        while (at < text.size() && NameChar(text[at])) ++at;
        const std::string attr(text.substr(a, at - a));
        if (attr.empty()) return Fail("a bad attribute name");
        if (std::find(names.begin(), names.end(), attr) != names.end())
          return Fail("attribute " + attr + " twice");
        names.push_back(attr);
        Spaces();
        if (at >= text.size() || text[at] != '=') return Fail("attribute without '='");
        ++at;
        Spaces();
        if (at >= text.size() || (text[at] != '"' && text[at] != '\'')) return Fail("unquoted");
        const char quote = text[at++];
        const size_t end = text.find(quote, at);
        if (end == std::string_view::npos) return Fail("open attribute value");
        const std::string_view value = text.substr(at, end - at);
        if (!References(value)) return false;
        std::string lower(value);
        for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        if (attr != "class" &&
            (lower.find("nan") != std::string::npos || lower.find("inf") != std::string::npos))
          bad_number = attr + "=\"" + std::string(value) + "\"";
        if (attr == "class" && value.starts_with("verdict-") && value.size() == 9 &&
            value[8] >= '0' && value[8] <= '2')
          verdict = value[8] - '0';
        at = end + 1;
      }
      if (name == "circle" && verdict >= 0) ++dots[static_cast<size_t>(verdict)];
      if (!empty) {
        open.push_back(name);
        verdict_group.push_back(verdict);
      }
    }
    if (!open.empty()) return Fail("<" + open.back() + "> left open");
    if (!root_seen) return Fail("no root element");
    return true;
  }
};

void CheckSvg(std::string_view input, const std::string& svg,
              const std::array<uint32_t, 3>& counts) {
  XmlCheck x;
  x.text = svg;
  if (!x.Run()) tochki::fuzz::Fail("SVG: well-formed", input, "well-formed", x.error);
  if (!x.bad_number.empty())
    tochki::fuzz::Fail("SVG: a number not finite", input, "finite", x.bad_number);
  if (x.dots != counts)
    tochki::fuzz::Fail("SVG: dots of each verdict", input,
                       std::to_string(counts[0]) + "/" + std::to_string(counts[1]) + "/" +
                           std::to_string(counts[2]),
                       std::to_string(x.dots[0]) + "/" + std::to_string(x.dots[1]) + "/" +
                           std::to_string(x.dots[2]));
#ifdef TOCHKI_FUZZ_LIBXML2
  xmlDocPtr doc = xmlReadMemory(svg.data(), static_cast<int>(svg.size()), "run.svg", "UTF-8",
                                XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING);
  if (doc == nullptr) {
    const xmlError* e = xmlGetLastError();
    tochki::fuzz::Fail("SVG: libxml2 reads it", input, "a document",
                       e != nullptr && e->message != nullptr ? e->message : "no document");
  }
  xmlFreeDoc(doc);
#endif
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* /*argc*/, char*** /*argv*/) {
  tochki::SetProcessEnd(&ThrowOnEnd);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Reader r{data, size};
  static tochki::RunState s;
  const auto [seed, own_points] = tochki::fuzz::ReadRunHead(r, s);
  try {
    tochki::Classify(s, seed);
  } catch (const Stopped&) {
    if (!own_points) return 0;  // the run stopped: no files
  }
  if (own_points) tochki::fuzz::ReadOwnPoints(r, s);
  std::array<uint32_t, 3> counts{};
  for (uint16_t k = 1; k <= s.max; ++k) ++counts[s.Tochka[k].Flag % 3];

  const std::string_view input = Input(data, size);
  const tochki::RunRecord run{s, seed, "1.0.0"};
  const auto rows = CheckCsv(input, tochki::CsvText(run), s);
  CheckJson(input, tochki::JsonText(run), s, seed, rows, counts);
  CheckSvg(input, tochki::SvgText(run), counts);
  return 0;
}
