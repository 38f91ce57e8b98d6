// The command line and start-up refusals: nothing here may touch the terminal.
#include <gtest/gtest.h>

#include <algorithm>

#include "pty_process.h"

namespace e2e {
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
}  // namespace e2e
