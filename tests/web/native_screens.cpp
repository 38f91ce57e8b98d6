// SPDX-FileCopyrightText: 2026 The tochki developers
// SPDX-License-Identifier: MIT
// native_screens: the terminal build run on an 80 x 25 pseudo-terminal for a
// script of keys, its screen read back by libvterm (TermView) after each
// step, printed as one JSON object for the browser tests (web_test.mjs),
// which hold the page's terminal to it cell by cell.
//
//   native_screens [PROGRAM ARGUMENTS...] --keys STEP...
//
// Each STEP is the bytes typed in that step (Enter as CR, Ctrl-C as 0x03).
// The output: {"steps": [SCREEN...], "ms": [T...], "ended_after": K,
// "exited": bool, "code": N, "stdout": "..."}: SCREEN the screen before any
// key and after each step, {"rows": [80-cell strings], "styles": [null or
// 80 cell styles], "cursor": [col, row]} (1-based), a cell's style "" in the
// default colours and without attributes, else "f<palette entry>" for a
// foreground from the palette, "c" for other colours, "a" for attributes;
// T the time from the step's first key to the program's last output in it,
// in milliseconds; K the step after which the program had ended (no key is
// typed after it; 0: it went on).
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "pty_process.h"

namespace tochki::test {
namespace {

std::string JsonString(std::string_view s) {
  std::string out = "\"";
  for (unsigned char c : s) {
    if (c == '"' || c == '\\') {
      out += '\\';
      out += static_cast<char>(c);
    } else if (c < 0x20) {
      char buf[8];
      (void)std::snprintf(buf, sizeof buf, "\\u%04x", c);
      out += buf;
    } else {
      out += static_cast<char>(c);
    }
  }
  return out + "\"";
}

std::string StyleOf(const CellInfo& cell) {
  std::string style;
  if (cell.fg_index >= 0) style += "f" + std::to_string(cell.fg_index);
  if (!cell.default_colours && cell.fg_index < 0) style += "c";
  if (!cell.plain) style += "a";
  return style;
}

std::string ScreenJson(const TermView& v) {
  std::string rows;
  std::string styles;
  for (int r = 1; r <= v.Rows(); ++r) {
    rows += (r > 1 ? "," : "") + JsonString(v.Row(r));
    std::string row_styles;
    bool any = false;
    for (int c = 1; c <= v.Cols(); ++c) {
      const std::string style = StyleOf(v.Cell(c, r));
      any = any || !style.empty();
      row_styles += (c > 1 ? "," : "") + JsonString(style);
    }
    styles += (r > 1 ? "," : "") + (any ? "[" + row_styles + "]" : std::string("null"));
  }
  return "{\"rows\":[" + rows + "],\"styles\":[" + styles + "],\"cursor\":[" +
         std::to_string(v.Cursor().col) + "," + std::to_string(v.Cursor().row) + "]}";
}

// Reads the program's output until it has been quiet for 250 ms (longer
// than the key decoder's wait after a lone Esc), or it ended, or 30 s
// passed. The time from `start` to its last output, in milliseconds.
// `seen`: the output's size at `start`.
double Settle(PtyProcess& p, std::chrono::steady_clock::time_point start, size_t seen) {
  auto last = p.Output().size() == seen ? start : std::chrono::steady_clock::now();
  seen = p.Output().size();
  for (auto now = start; now - last < 250ms && now - start < 30s;) {
    p.Pause(1ms);
    now = std::chrono::steady_clock::now();
    if (p.Output().size() != seen) {
      seen = p.Output().size();
      last = now;
    }
  }
  return std::chrono::duration<double, std::milli>(last - start).count();
}

int Main(int argc, char** argv) {
  RunOptions options;
  std::vector<std::string> steps;
  bool keys = false;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (!keys && arg == "--keys") {
      keys = true;
    } else {
      (keys ? steps : options.args).push_back(arg);
    }
  }
  auto start = std::chrono::steady_clock::now();
  PtyProcess p(options);
  std::string times = std::to_string(Settle(p, start, 0));
  std::string screens = ScreenJson(p.View());
  // The step after which the program had ended (0: it had not): no key is
  // typed after it, which the terminal's own line discipline would echo.
  size_t ended_after = 0;
  for (size_t k = 0; k < steps.size(); ++k) {
    if (ended_after == 0 && p.WaitExit(0ms)) ended_after = k;
    start = std::chrono::steady_clock::now();
    const size_t seen = p.Output().size();
    if (ended_after == 0) p.TypeAndWaitRead(steps[k]);
    times += "," + std::to_string(Settle(p, start, seen));
    screens += "," + ScreenJson(p.View());
  }
  if (ended_after == 0 && p.WaitExit(5s)) ended_after = steps.size();
  std::printf(
      "{\"steps\":[%s],\"ms\":[%s],\"ended_after\":%zu,\"exited\":%s,\"code\":%d,"
      "\"stdout\":%s}\n",
      screens.c_str(), times.c_str(), ended_after, p.Status().exited ? "true" : "false",
      p.Status().code, JsonString(p.StdoutBytes()).c_str());
  return 0;
}

}  // namespace
}  // namespace tochki::test

int main(int argc, char** argv) {
  return tochki::test::Main(argc, argv);
}
