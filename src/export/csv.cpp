// SPDX-License-Identifier: MIT
#include "export/csv.h"

#include <utility>

#include "real/shortest.h"

namespace tochki {

std::string RunInputsText(const RunRecord& run) {
  const RunState& s = run.state;
  std::string text;
  for (const auto& [name, value] : {std::pair{"Xc=", s.Xc}, std::pair{" Yc=", s.Yc},
                                    std::pair{" Rc=", s.Rc}, std::pair{" a=", s.a}}) {
    text.append(name);
    text.append(ShortestText(value));
  }
  text.append(" count=");
  text.append(std::to_string(s.max));
  text.append(" seed=");
  text.append(std::to_string(run.seed));
  return text;
}

std::string CsvText(const RunRecord& run) {
  const RunState& s = run.state;
  std::string text = "# tochki ";
  text.append(run.version);
  text.append(" ");
  text.append(RunInputsText(run));
  text.append("\nindex,x,y,verdict\n");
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
