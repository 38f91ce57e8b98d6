// SPDX-FileCopyrightText: 2026 The tochki developers
// SPDX-License-Identifier: MIT
// A run as one JSON record (UTF-8, one line ended by LF, so records of
// several runs also make a JSON Lines file):
//
//   {"program":"tochki","version":"1.0.0",
//    "inputs":{"Xc":0,"Yc":0,"Rc":0.25,"a":1},"seed":944639010,"count":1000,
//    "verdicts":{"0":730,"1":262,"2":8},
//    "rectangle":{"x_min":-0.75,"x_max":0.75,"y_min":0,"y_max":0.8660254037844386,
//                 "area":1.299038105676658},
//    "area":{"in_region":270,"estimate":0.35074,"low":...,"high":...,
//            "half_width":...,"confidence":0.95,"exact":0.334838...,
//            "standard_error":...,"standard_errors":0.88},
//    "points":[{"n":1,"x":0.4268135429593,"y":0.578359148545,"verdict":0},...]}
//
// The inputs and the points' coordinates are the same text as in the CSV
// (the shortest decimal that reads back as the same Real); the rectangle
// and the areas are worked out in double precision and written as the
// shortest decimal that reads back as the same double. docs/run-record.schema.json
// describes the record.
#pragma once

#include <string>

#include "export/run_record.h"

namespace tochki {

std::string JsonText(const RunRecord& run);

}  // namespace tochki
