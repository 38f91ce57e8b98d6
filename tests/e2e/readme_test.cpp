// SPDX-FileCopyrightText: 2026 The tochki developers
// SPDX-License-Identifier: MIT
// The README's examples against the real program, so they cannot drift: each
// screen of its session (a fenced block without a language, known by its
// first and last lines) is what the terminal shows at that point of the run
// the README describes, with the clock it names frozen or the seed it names
// given; the report line of its error example is the one the program writes
// (built with GCC);
// and every option and exit code of `tochki --help` has its place in it.
// Blocks of other kinds, and sections added later, are left alone.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "pty_process.h"
#include "support/report_line.h"
#include "support/screen_texts.h"

namespace tochki::test {
namespace {

using Block = std::vector<std::string>;

std::string ReadmeText() {
  std::ifstream in(TOCHKI_README);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// Every fenced block opened by a bare "```" line, as its lines.
std::vector<Block> ScreenBlocks() {
  std::vector<Block> blocks;
  std::istringstream in(ReadmeText());
  std::string line;
  Block* open = nullptr;
  while (std::getline(in, line)) {
    if (open == nullptr && line == "```") {
      open = &blocks.emplace_back();
    } else if (open != nullptr && line.starts_with("```")) {
      open = nullptr;
    } else if (open != nullptr) {
      open->push_back(line);
    }
  }
  return blocks;
}

// The one block whose first line starts with `first` and whose last line
// starts with `last`.
Block FindBlock(const std::string& first, const std::string& last) {
  std::vector<Block> found;
  for (const Block& b : ScreenBlocks()) {
    if (!b.empty() && b.front().starts_with(first) && b.back().starts_with(last)) {
      found.push_back(b);
    }
  }
  EXPECT_EQ(found.size(), 1U) << "README blocks from \"" << first << "\" to \"" << last << '"';
  return found.empty() ? Block{} : found.front();
}

// The first group of `pattern` in the README ("" when it is not there).
std::string ReadmeMatch(const std::string& pattern) {
  const std::string text = ReadmeText();
  std::smatch m;
  return std::regex_search(text, m, std::regex(pattern)) ? m[1].str() : "";
}

// The screen's rows 1.. read `rows` (trailing blanks aside), and every
// further row is blank.
bool RowsAre(const TermView& v, const Block& rows) {
  for (int r = 1; r <= v.Rows(); ++r) {
    std::string want = r <= static_cast<int>(rows.size()) ? rows[r - 1] : "";
    while (!want.empty() && want.back() == ' ') want.pop_back();
    if (v.RowTrimmed(r) != want) return false;
  }
  return true;
}

::testing::AssertionResult ScreenShows(PtyProcess& p, const Block& rows) {
  if (p.WaitFor([&rows](const TermView& v) { return RowsAre(v, rows); })) {
    return ::testing::AssertionSuccess();
  }
  std::string want;
  for (const std::string& r : rows) want += r + "\n";
  return ::testing::AssertionFailure() << "the README shows:\n"
                                       << want << "the terminal:\n"
                                       << p.View().Dump();
}

// The answer typed on a dialogue row: what follows the prompt's " : ".
std::string AnswerOf(const std::string& row) {
  const size_t at = row.find(" : ");
  return at == std::string::npos ? "" : row.substr(at + 3);
}

// The session in the README, run as it says: the five answers of its first
// screen, the choice of its menu, Enter after each page.
void RunTheSession(const RunOptions& options) {
  const Block dialogue = FindBlock(kHeading, kPromptN);
  const Block menu = FindBlock("Точки обсчитаны.", "");
  const Block first_page = FindBlock(kHeader, "Нажмите Enter");
  const Block last_page = FindBlock(kHeader, "$");
  ASSERT_EQ(dialogue.size(), 6U);
  ASSERT_FALSE(menu.empty());
  ASSERT_FALSE(last_page.empty());

  PtyProcess p(options);
  ASSERT_TRUE(p.WaitForRow(2, kPromptX.substr(0, kPromptX.size() - 1))) << p.View().Dump();
  for (size_t i = 1; i < dialogue.size(); ++i) {
    p.Type(AnswerOf(dialogue[i]) + (i + 1 < dialogue.size() ? "\r" : ""));
  }
  EXPECT_TRUE(ScreenShows(p, dialogue)) << "before the last Enter";
  p.Type("\r");
  p.Type(menu.back());
  EXPECT_TRUE(ScreenShows(p, menu)) << "the menu and the choice typed";
  p.Type("\r");
  EXPECT_TRUE(ScreenShows(p, first_page)) << "the first page";
  p.Type("\r");
  // The last page without the shell's prompt, which follows the run's end
  // on the row under its last.
  const Block rows(last_page.begin(), last_page.end() - 1);
  EXPECT_TRUE(ScreenShows(p, rows)) << "the last page";
  ASSERT_TRUE(p.WaitExit());
  EXPECT_TRUE(p.Status().exited);
  EXPECT_EQ(p.Status().code, 0);
  EXPECT_EQ(p.View().Cursor(), (CursorPos{1, static_cast<int>(last_page.size())}));
}

TEST(Readme, SessionWithTheClockItFreezes) {
  const std::string clock = ReadmeMatch("faketime -f '([^']+)' \\./build/tochki");
  ASSERT_FALSE(clock.empty()) << "the README names no frozen clock";
  RunTheSession({.faketime = clock});
}

// The README's clock stops the monotonic clock too; the key waits do not
// need it to move. At the first prompt 99, then Esc: the line is erased
// within the Esc's wait (the cursor back at the prompt's end), so the 5 that
// follows is a key of its own, and Enter takes 5 as the answer (the run's
// record says so).
TEST(Readme, EscActsUnderTheClockItFreezes) {
  const std::string clock = ReadmeMatch("faketime -f '([^']+)' \\./build/tochki");
  ASSERT_FALSE(clock.empty()) << "the README names no frozen clock";
  char folder[] = "/tmp/tochki-readme-XXXXXX";
  ASSERT_NE(mkdtemp(folder), nullptr);
  const std::string record = std::string(folder) + "/run.json";
  {
    PtyProcess p({.args = {"--json", record}, .faketime = clock});
    ASSERT_TRUE(p.WaitForCursor(23, 2)) << p.View().Dump();
    p.Type("99");
    ASSERT_TRUE(p.WaitForCursor(25, 2)) << p.View().Dump();
    p.Type("\x1b");
    ASSERT_TRUE(p.WaitForCursor(23, 2)) << "Esc did not act:\n" << p.View().Dump();
    p.Type("5\r");
    ASSERT_TRUE(p.WaitForRow(3, kPromptY.substr(0, kPromptY.size() - 1))) << p.View().Dump();
    EXPECT_EQ(p.View().RowTrimmed(2), "X центра окружности : 5");
    p.Type("0\r0.25\r1\r0\r3\r");
    ASSERT_TRUE(p.WaitExit());
    EXPECT_EQ(p.Status().code, 0);
  }
  std::ifstream in(record);
  std::stringstream text;
  text << in.rdbuf();
  EXPECT_NE(text.str().find(R"("inputs":{"Xc":5,"Yc":0,)"), std::string::npos) << text.str();
  std::remove(record.c_str());
  rmdir(folder);
}

TEST(Readme, SessionWithTheSeedItNames) {
  const std::string seed = ReadmeMatch("\\./build/tochki --seed ([0-9]+)` shows the session");
  ASSERT_FALSE(seed.empty()) << "the README names no seed for the session";
  RunTheSession({.args = {"--seed", seed}});
}

TEST(Readme, RefusedCountAskedAgain) {
  const Block refused = FindBlock(kPromptN, kPromptN);
  ASSERT_EQ(refused.size(), 2U);
  PtyProcess p;
  ASSERT_TRUE(p.WaitForRow(2, kPromptX.substr(0, kPromptX.size() - 1))) << p.View().Dump();
  p.Type("0\r0\r0.25\r1\r" + AnswerOf(refused[0]) + "\r" + AnswerOf(refused[1]));
  EXPECT_TRUE(ScreenShows(p, {kHeading, kPromptX + "0", kPromptY + "0", kPromptR + "0.25",
                              kPromptA + "1", refused[0], refused[1]}));
}

// The error example: its answers typed, the screen as it shows it, and its
// report line the one on standard output, exit code 106.
TEST(Readme, ErrorExampleAndItsReportLine) {
  const Block error = FindBlock(kHeading, "Runtime error");
  ASSERT_GE(error.size(), 3U);
  PtyProcess p;
  ASSERT_TRUE(p.WaitForRow(2, kPromptX.substr(0, kPromptX.size() - 1))) << p.View().Dump();
  for (size_t i = 1; i + 1 < error.size(); ++i) p.Type(AnswerOf(error[i]) + "\r");
  ASSERT_TRUE(p.WaitExit());
  EXPECT_EQ(p.Status().code, 106);
  // The location comes from the step's place in the source, whose column
  // GCC and clang count differently: the README shows the GCC build's (the
  // one the Debian package is built with); a clang build's has its shape.
#if defined(__clang__)
  EXPECT_TRUE(IsReport(p.StdoutBytes(), 106));
  EXPECT_TRUE(IsReport(error.back(), 106, ""));
#else
  EXPECT_EQ(p.StdoutBytes(), error.back() + "\r\n");
#endif
  EXPECT_TRUE(RowsAre(p.View(), Block(error.begin(), error.end() - 1))) << p.View().Dump();
}

// The exit codes of a table cell or a --help row ("200, 205, 207",
// "128 + N"), without blanks.
std::vector<std::string> Codes(const std::string& cell) {
  std::vector<std::string> codes;
  std::istringstream in(cell);
  std::string code;
  while (std::getline(in, code, ',')) {
    std::erase(code, ' ');
    if (!code.empty()) codes.push_back(code);
  }
  return codes;
}

// What --help lists, the README tells: each option (`--name`), each
// variable of the environment (`NAME`) and each exit code (a row of its
// table of exit codes).
TEST(Readme, TellsEveryOptionAndExitCodeOfTheHelp) {
  PtyProcess p({.args = {"--help"}});
  ASSERT_TRUE(p.WaitExit());
  const std::string help = p.StdoutBytes();
  const std::string readme = ReadmeText();
  const std::regex option("\n  (--[a-z-]+)");
  for (std::sregex_iterator it(help.begin(), help.end(), option), end; it != end; ++it) {
    EXPECT_NE(readme.find("`" + (*it)[1].str()), std::string::npos)
        << "the README does not tell " << (*it)[1].str();
  }
  const size_t environment = help.find("Environment:\n");
  ASSERT_NE(environment, std::string::npos);
  const std::string help_environment =
      help.substr(environment, help.find("\n\n", environment) - environment);
  const std::regex variable("\\b[A-Z][A-Z_]{2,}\\b");
  for (std::sregex_iterator it(help_environment.begin(), help_environment.end(), variable), end;
       it != end; ++it) {
    EXPECT_NE(readme.find("`" + it->str() + "`"), std::string::npos)
        << "the README does not tell " << it->str();
  }
  const size_t exits = help.find("Exit status:");
  ASSERT_NE(exits, std::string::npos);
  const std::string help_codes = help.substr(exits);
  const std::regex help_row("\n  ([0-9][0-9, +N]*[0-9N])  ");
  const std::regex table_row("\n\\| ([0-9][0-9, +N]*) \\|");
  std::vector<std::string> told;
  for (std::sregex_iterator it(readme.begin(), readme.end(), table_row), end; it != end; ++it) {
    for (const std::string& c : Codes((*it)[1].str())) told.push_back(c);
  }
  for (std::sregex_iterator it(help_codes.begin(), help_codes.end(), help_row), end; it != end;
       ++it) {
    for (const std::string& c : Codes((*it)[1].str())) {
      EXPECT_NE(std::find(told.begin(), told.end(), c), told.end())
          << "the README's exit codes lack " << c;
    }
  }
}

}  // namespace
}  // namespace tochki::test
