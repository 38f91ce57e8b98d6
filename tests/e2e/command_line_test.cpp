// The command line and start-up refusals: nothing here may touch the terminal.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <set>
#include <sstream>

#include "pty_process.h"

namespace tochki::test {
namespace {

struct CommandLineCase {
  const char* name;
  std::vector<std::string> args;
  int code;
  const char* stdout_has;  // "" : stdout must be empty
  const char* stderr_has;  // "" : stderr must be empty
};

void PrintTo(const CommandLineCase& c, std::ostream* os) {
  *os << c.name;
}

class E2eCommandLine : public ::testing::TestWithParam<CommandLineCase> {};

TEST_P(E2eCommandLine, AnswersWithoutTouchingTheTerminal) {
  const CommandLineCase& c = GetParam();
  PtyProcess p({.args = c.args});
  ASSERT_TRUE(p.WaitExit());
  EXPECT_TRUE(p.status().exited);
  EXPECT_EQ(p.status().code, c.code);
  std::string out = p.StdoutBytes(), err = p.StderrBytes();
  if (*c.stdout_has) {
    EXPECT_NE(out.find(c.stdout_has), std::string::npos) << out;
  } else {
    EXPECT_EQ(out, "");
  }
  if (*c.stderr_has) {
    EXPECT_NE(err.find(c.stderr_has), std::string::npos) << err;
  } else {
    EXPECT_EQ(err, "");
  }
  EXPECT_EQ(p.output(), "") << "the terminal was written to";
  EXPECT_TRUE(SameTermios(p.termios_before(), p.termios_now()));
}

INSTANTIATE_TEST_SUITE_P(
    Arguments, E2eCommandLine,
    ::testing::Values(CommandLineCase{"Help", {"--help"}, 0, "Usage: tochki", ""},
                      CommandLineCase{"Version", {"--version"}, 0, TOCHKI_VERSION_TEXT, ""},
                      CommandLineCase{"UnknownOption", {"--frobnicate"}, 2, "", "Usage: tochki"},
                      CommandLineCase{"Operand", {"points.txt"}, 2, "", "points.txt"},
                      CommandLineCase{"HelpAndMore", {"--help", "x"}, 2, "", "Usage: tochki"}),
    [](const ::testing::TestParamInfo<CommandLineCase>& c) { return std::string(c.param.name); });

// The lines of `text` after the one that starts with `from`, up to the next
// one that starts with `to` (with `to` empty: up to the next empty line).
std::vector<std::string> Section(const std::string& text, const std::string& from,
                                 const std::string& to) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  bool inside = false;
  for (std::string line; std::getline(in, line);) {
    if (inside && (to.empty() ? line.empty() : line.starts_with(to))) break;
    if (inside) lines.push_back(line);
    if (line.starts_with(from)) inside = true;
  }
  return lines;
}

// The numbers a list item starts with: "200, 205, 207" gives three.
void LeadingNumbers(std::string_view item, std::set<int>& out) {
  size_t k = 0;
  while (k < item.size() && item[k] == ' ') ++k;
  while (k < item.size() && std::isdigit(static_cast<unsigned char>(item[k]))) {
    int v = 0;
    while (k < item.size() && std::isdigit(static_cast<unsigned char>(item[k]))) {
      v = v * 10 + (item[k++] - '0');
    }
    out.insert(v);
    if (item.substr(k, 2) != ", ") break;
    k += 2;
  }
}

std::set<std::string> Options(const std::vector<std::string>& lines) {
  std::set<std::string> opts;
  for (std::string line : lines) {
    for (size_t at; (at = line.find("\\-")) != std::string::npos;) line.replace(at, 2, "-");
    for (size_t at = line.find("--"); at != std::string::npos; at = line.find("--", at + 2)) {
      size_t end = at + 2;
      while (end < line.size() && std::islower(static_cast<unsigned char>(line[end]))) ++end;
      if (end > at + 2) opts.insert(line.substr(at, end - at));
    }
  }
  return opts;
}

// The usage text and the manual page tell the same options, exit codes and
// version.
TEST(E2eUsage, AgreesWithTheManualPage) {
  PtyProcess p({.args = {"--help"}});
  ASSERT_TRUE(p.WaitExit());
  const std::string usage = p.StdoutBytes();
  std::ifstream f(TOCHKI_MAN_PAGE);
  ASSERT_TRUE(f) << TOCHKI_MAN_PAGE;
  std::stringstream man_text;
  man_text << f.rdbuf();
  const std::string man = man_text.str();

  std::set<int> usage_codes, man_codes;
  for (const std::string& line : Section(usage, "Exit status:", "")) {
    LeadingNumbers(line, usage_codes);
  }
  const std::vector<std::string> exit_section = Section(man, ".SH EXIT STATUS", ".SH");
  for (size_t k = 0; k + 1 < exit_section.size(); ++k) {
    if (exit_section[k] == ".TP") LeadingNumbers(exit_section[k + 1].substr(3), man_codes);
  }
  EXPECT_EQ(usage_codes, (std::set<int>{0, 1, 2, 106, 128, 200, 205, 207, 255}));
  EXPECT_EQ(man_codes, usage_codes);

  std::set<std::string> usage_opts = Options(Section(usage, "Options:", ""));
  std::set<std::string> man_opts = Options(Section(man, ".SH OPTIONS", ".SH"));
  EXPECT_EQ(usage_opts, (std::set<std::string>{"--help", "--version"}));
  EXPECT_EQ(man_opts, usage_opts);
  EXPECT_EQ(Options(Section(man, ".SH SYNOPSIS", ".SH")), usage_opts);
  // The page's footer names the version that --version prints.
  EXPECT_NE(man.find("\"tochki " TOCHKI_VERSION_TEXT "\""), std::string::npos);
}

TEST(E2eStartUp, UnknownArgumentIsNamedOnTheFirstLineOfStderr) {
  PtyProcess p({.args = {"-x"}});
  ASSERT_TRUE(p.WaitExit());
  std::string err = p.StderrBytes();
  std::string first = err.substr(0, err.find('\n'));
  EXPECT_NE(first.find("-x"), std::string::npos) << err;
}

TEST(E2eStartUp, NoControllingTerminalIsRefused) {
  PtyProcess p({.controlling_tty = false});
  ASSERT_TRUE(p.WaitExit());
  EXPECT_TRUE(p.status().exited);
  EXPECT_EQ(p.status().code, 1);
  std::string err = p.StderrBytes();
  EXPECT_NE(err.find("/dev/tty"), std::string::npos) << err;
  EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
  EXPECT_EQ(p.StdoutBytes(), "");
  EXPECT_EQ(p.output(), "");
}

TEST(E2eStartUp, TerminalNarrowerThanFortyColumnsIsRefused) {
  PtyProcess p({.cols = 39, .rows = 25});
  ASSERT_TRUE(p.WaitExit());
  EXPECT_TRUE(p.status().exited);
  EXPECT_EQ(p.status().code, 1);
  std::string err = p.StderrBytes();
  EXPECT_NE(err.find("40"), std::string::npos) << err;
  EXPECT_NE(err.find("39"), std::string::npos) << err;
  EXPECT_EQ(p.output(), "") << "the screen was touched";
  EXPECT_TRUE(SameTermios(p.termios_before(), p.termios_now()));
}

}  // namespace
}  // namespace tochki::test
