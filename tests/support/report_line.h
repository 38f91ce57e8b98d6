// SPDX-FileCopyrightText: 2026 The tochki developers
// SPDX-License-Identifier: MIT
// The run-time report: "Runtime error <code> at SSSS:OOOO." (the location in
// four hexadecimal digits each), then CR LF when it ends a line of standard
// output. The unit tests of stops read it from a child's standard output,
// the end-to-end tests from the program's and off the terminal's screen.
#pragma once

#include <gtest/gtest.h>

#include <regex>
#include <string>

namespace tochki::test {

// The report of error `code` followed by `line_end`, as a regular
// expression that ECMAScript and POSIX extended syntax read alike (the death
// tests' matchers are POSIX); the location is its one group.
inline std::string ReportPattern(int code, const std::string& line_end = "\r\n") {
  return "Runtime error " + std::to_string(code) + " at ([0-9A-F]{4}:[0-9A-F]{4})\\." + line_end;
}

// The location ("SSSS:OOOO") when `text` is exactly the report of error
// `code` followed by `line_end` (CR LF on standard output, LF on a batch
// run's standard error, nothing for a row read off the screen), else "".
inline std::string ReportLocation(const std::string& text, int code,
                                  const std::string& line_end = "\r\n") {
  const std::regex report(ReportPattern(code, line_end));
  std::smatch m;
  return std::regex_match(text, m, report) ? m[1].str() : "";
}

inline ::testing::AssertionResult IsReport(const std::string& text, int code,
                                           const std::string& line_end = "\r\n") {
  if (!ReportLocation(text, code, line_end).empty()) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure()
         << "not the report of error " << code << ": \"" << text << '"';
}

}  // namespace tochki::test
