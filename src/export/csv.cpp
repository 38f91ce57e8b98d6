// SPDX-FileCopyrightText: 2026 The tochki developers
// SPDX-License-Identifier: MIT
#include "export/csv.h"

#include <optional>

#include "export/point_texts.h"
#include "export/row_number.h"
#include "export/staged_text.h"

namespace tochki {
namespace {

// The room asked for a row: its number's whole buffer (RowNumber::kRoom),
// both coordinates' slots whole and the rest of the row.
constexpr size_t kRowRoom = RowNumber::kRoom + 2 * size_t{kShortestMax} + 8;

}  // namespace

std::string CsvText(const RunRecord& run) {
  const RunState& s = run.state;
  std::optional<PointTexts> own;
  const PointTexts& texts = PointTextsOf(run, own);
  const uint32_t count = PointCount(s);
  static constexpr char kHeader[] = "n,x,y,verdict\n";
  std::string text;
  // The whole text: the header, and each row's number, commas, verdict and
  // line end around its coordinates.
  text.reserve(sizeof kHeader + texts.Size() + count * size_t{4 + 5});
  StagedText out(text);
  out.Piece(kHeader);
  RowNumber n;
  for (uint32_t k = 1; k <= count; ++k, n.Next()) {
    const Dot& p = s.Tochka[static_cast<uint16_t>(k)];
    char* at = out.Room(kRowRoom);
    at = n.Put(at);
    *at++ = ',';
    at = texts.PutX(k, at);
    *at++ = ',';
    at = texts.PutY(k, at);
    *at++ = ',';
    *at++ = static_cast<char>('0' + p.Flag);
    *at++ = '\n';
    out.Done(at);
  }
  out.Flush();
  return text;
}

}  // namespace tochki
