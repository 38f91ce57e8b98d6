// SPDX-License-Identifier: MIT
// The points of a run as CSV text, LF line ends:
//   # tochki VERSION Xc=... Yc=... Rc=... a=... count=... seed=...
//   index,x,y,verdict
//   1,0.0896,0.4479,1
// one row for each point 1 to max. Every Real is written as its shortest
// decimal text that reads back as the same Real.
#pragma once

#include <string>

#include "export/run_record.h"

namespace tochki {

std::string CsvText(const RunRecord& run);

// "Xc=... Yc=... Rc=... a=... count=... seed=...": the inputs and the seed,
// as the CSV's first line and the picture's caption give them.
std::string RunInputsText(const RunRecord& run);

}  // namespace tochki
