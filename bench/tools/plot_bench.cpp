// SPDX-FileCopyrightText: 2026 The tochki developers
// SPDX-License-Identifier: MIT
// The cost of --plot's picture.
//
//   plot_batch_1000_points   a batch run of 1000 points, all of them listed,
//                            with --plot against the same run without it
//                            (fork and exec each, standard output to
//                            /dev/null): the processor time the runs take
//                            (user and system, as wait4 reports it, which a
//                            busy machine disturbs far less than the time
//                            on the clock), the least of many runs: goal 1.1
//   plot_screen_bytes        the bytes the terminal's picture screen sends
//                            (a run of 1000 points on an 80 x 25 terminal)
//                            against the cells it fills: for each row, its
//                            cells up to the last filled one as a teletype
//                            would send them (a blank a byte), each filled
//                            cell its UTF-8 bytes, plus
//                            each change of colour between one filled cell
//                            and the next as the SGR for it (the default
//                            back at each row's end), a line end a row and
//                            the clear of the screen: goal 1
//
// Usage: bench_plot TOCHKI
#include <poll.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "run_once.h"
#include "term_view.h"

namespace {

using tochki::bench::RunOnce;

using tochki::test::CellInfo;
using tochki::test::TermView;

double Round(const std::vector<std::string>& args, const char* input, int runs) {
  double least = 1e9;
  for (int k = 0; k < runs; ++k) {
    double cpu = 0;
    if (RunOnce(args, input, &cpu) != 0) {
      std::fprintf(stderr, "bench_plot: %s failed\n", args.back().c_str());
      std::exit(1);
    }
    least = std::min(least, cpu);
  }
  return least;
}

// Reads what the program sends until `done` holds of it or 10 s passed.
bool ReadUntil(int fd, std::string& out, const std::function<bool(const std::string&)>& done) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (!done(out)) {
    if (std::chrono::steady_clock::now() > end) return false;
    pollfd p{fd, POLLIN, 0};
    if (poll(&p, 1, 50) <= 0) continue;
    char buf[65536];
    const ssize_t n = read(fd, buf, sizeof buf);
    if (n <= 0) return false;
    out.append(buf, static_cast<size_t>(n));
  }
  return true;
}

std::string Sgr(int entry) {
  return entry < 0 ? "\x1b[39m" : "\x1b[38;5;" + std::to_string(entry) + "m";
}

// The picture screen's bytes: from the program's last clear to its prompt.
bool PictureScreen(const char* tochki, std::string& screen) {
  int master = -1;
  winsize ws{};
  ws.ws_col = 80;
  ws.ws_row = 25;
  const pid_t pid = forkpty(&master, nullptr, nullptr, &ws);
  if (pid == 0) {
    char* const argv[] = {const_cast<char*>(tochki), const_cast<char*>("--seed"),
                          const_cast<char*>("944639010"), const_cast<char*>("--plot"), nullptr};
    char* const envp[] = {const_cast<char*>("TERM=xterm-256color"),
                          const_cast<char*>("PATH=/usr/bin:/bin"), nullptr};
    execve(tochki, argv, envp);
    _exit(127);
  }
  // 1000 points, the choice 2: the listing is its header alone, then the
  // picture.
  const std::string typed = "0\r0\r0.25\r1\r1000\r2\r";
  if (write(master, typed.data(), typed.size()) != static_cast<ssize_t>(typed.size())) return false;
  std::string out;
  const std::string prompt = "\xD0\x9D\xD0\xB0\xD0\xB6\xD0\xBC\xD0\xB8\xD1\x82\xD0\xB5 Enter\r\n";
  const bool shown = ReadUntil(master, out, [&](const std::string& o) {
    const size_t clear = o.rfind("\x1b[H\x1b[2J");
    return clear != std::string::npos && o.find(prompt, clear) != std::string::npos &&
           o.find("\xE2\xA0", clear) != std::string::npos;
  });
  (void)!write(master, "\r", 1);
  std::string rest;
  ReadUntil(master, rest, [](const std::string&) { return false; });
  int status = 0;
  waitpid(pid, &status, 0);
  close(master);
  if (!shown) return false;
  const size_t clear = out.rfind("\x1b[H\x1b[2J");
  screen = out.substr(clear, out.find(prompt, clear) + prompt.size() - clear);
  return true;
}

bool Filled(const CellInfo& cell) {
  return !cell.text.empty() && cell.text.front() != ' ';
}

// The bytes the cells of the screen need, as plot_screen_bytes counts them.
size_t CellBytes(const TermView& v) {
  size_t bytes = std::string("\x1b[H\x1b[2J").size();
  int rows = 0;  // the last row that holds anything
  for (int r = 1; r <= v.Rows(); ++r) {
    if (!v.RowTrimmed(r).empty()) rows = r;
  }
  for (int r = 1; r <= rows; ++r) {
    int last = 0;
    for (int c = 1; c <= v.Cols(); ++c) {
      if (Filled(v.Cell(c, r))) last = c;
    }
    int colour = -1;
    for (int c = 1; c <= last; ++c) {
      const CellInfo cell = v.Cell(c, r);
      if (!Filled(cell)) {
        bytes += 1;
        continue;
      }
      if (cell.fg_index != colour) bytes += Sgr(cell.fg_index).size();
      colour = cell.fg_index;
      bytes += cell.text.size();
    }
    if (colour >= 0) bytes += Sgr(-1).size();
    bytes += 2;  // CR LF
  }
  return bytes;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: bench_plot TOCHKI\n");
    return 2;
  }
  char answers[] = "/tmp/tochki-plot-bench-XXXXXX";
  const int fd = mkstemp(answers);
  if (fd < 0) return 1;
  const std::string input = "0\n0\n0.25\n1\n1000\n3\n";
  if (write(fd, input.data(), input.size()) != static_cast<ssize_t>(input.size())) return 1;
  close(fd);
  const std::vector<std::string> plain = {argv[1], "--batch", "--seed", "944639010"};
  std::vector<std::string> plotted = plain;
  plotted.push_back("--plot");
  constexpr int kRounds = 15, kRuns = 20;
  double best_plain = 1e9, best_plot = 1e9;
  for (int r = 0; r < kRounds; ++r) {
    best_plain = std::min(best_plain, Round(plain, answers, kRuns));
    best_plot = std::min(best_plot, Round(plotted, answers, kRuns));
  }
  (void)std::remove(answers);
  std::printf("tochki --batch, 1000 points listed            %8.3f ms of processor time a run\n",
              best_plain * 1e3);
  std::printf("tochki --batch --plot, 1000 points listed     %8.3f ms of processor time a run\n",
              best_plot * 1e3);
  std::printf("ratio plot_batch_1000_points %.3f goal 1.1\n", best_plot / best_plain);

  std::string screen;
  if (!PictureScreen(argv[1], screen)) {
    std::fprintf(stderr, "bench_plot: the picture screen did not show\n");
    return 1;
  }
  TermView view(80, 25);
  view.Feed(screen);
  const size_t cells = CellBytes(view);
  std::printf("picture screen, 80 x 25, 1000 points: %zu bytes sent, %zu for its cells\n",
              screen.size(), cells);
  std::printf("ratio plot_screen_bytes %.3f goal 1\n",
              static_cast<double>(screen.size()) / static_cast<double>(cells));
  return 0;
}
