// SPDX-FileCopyrightText: 2026 The tochki developers
// SPDX-License-Identifier: MIT
// The points of a run as CSV text, LF line ends: the header, then one row
// for each point 1 to max:
//   n,x,y,verdict
//   1,0.0896,0.4479,1
// Nothing else: no comment line, no quoting, so every CSV reader takes the
// first line as the column names with no options (the run's inputs, seed
// and counts are in the JSON record). Every Real is written as its shortest
// decimal text that reads back as the same Real.
#pragma once

#include <string>

#include "export/run_record.h"

namespace tochki {

std::string CsvText(const RunRecord& run);

}  // namespace tochki
