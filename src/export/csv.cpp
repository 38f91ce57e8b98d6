// SPDX-License-Identifier: MIT
#include "export/csv.h"

#include "real/shortest.h"

namespace tochki {

std::string RunInputsText(const RunRecord& run) {
  const RunState& s = run.state;
  return "Xc=" + ShortestText(s.Xc) + " Yc=" + ShortestText(s.Yc) + " Rc=" + ShortestText(s.Rc) +
         " a=" + ShortestText(s.a) + " count=" + std::to_string(s.max) +
         " seed=" + std::to_string(run.seed);
}

std::string CsvText(const RunRecord& run) {
  const RunState& s = run.state;
  std::string text = "# tochki ";
  text.append(run.version);
  text += ' ';
  text += RunInputsText(run);
  text += "\nindex,x,y,verdict\n";
  text.reserve(text.size() + s.max * size_t{40});
  for (uint32_t k = 1; k <= s.max; ++k) {
    const Dot& p = s.Tochka[static_cast<uint16_t>(k)];
    text += std::to_string(k);
    text += ',';
    text += ShortestText(p.X);
    text += ',';
    text += ShortestText(p.Y);
    text += ',';
    text += static_cast<char>('0' + p.Flag);
    text += '\n';
  }
  return text;
}

}  // namespace tochki
