// SPDX-License-Identifier: MIT
// The run-time report: "Runtime error <code> at SSSS:OOOO." (the location in
// four hexadecimal digits each), then CR LF when it ends a line of standard
// output.
#pragma once

#include <gtest/gtest.h>

#include <regex>
#include <string>

namespace tochki::test {

// `text` is exactly the report of error `code`, with its line end when
// `line_end` (standard output) or without it (a row read off the screen).
inline ::testing::AssertionResult IsReport(const std::string& text, int code,
                                           bool line_end = true) {
  const std::regex report("Runtime error " + std::to_string(code) +
                          " at [0-9A-F]{4}:[0-9A-F]{4}\\." + (line_end ? "\r\n" : ""));
  if (std::regex_match(text, report)) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure()
         << "not the report of error " << code << ": \"" << text << '"';
}

}  // namespace tochki::test
