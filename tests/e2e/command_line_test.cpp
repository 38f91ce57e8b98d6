// SPDX-FileCopyrightText: 2026 The tochki developers
// SPDX-License-Identifier: MIT
// The command line and start-up refusals: nothing here may touch the terminal.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <clocale>
#include <csignal>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>

#include "pty_process.h"
#include "support/screen_texts.h"

namespace tochki::test {
namespace {

constexpr const char* kTryHelp = "Try 'tochki --help' for more information.\n";

// What a command line answers on standard output.
enum class Answer { kNone, kUsage, kVersion };

struct CommandLineCase {
  const char* name;
  std::vector<std::string> args;
  int code;
  Answer answer = Answer::kNone;
  // The first of the refusal's two lines, after "tochki: " (none if empty);
  // the second points to --help.
  std::string refusal{};
};

void PrintTo(const CommandLineCase& c, std::ostream* os) {
  *os << c.name;
}

struct Outcome {
  int code = -1;
  std::string out, err;
};

Outcome RunWith(const std::vector<std::string>& args) {
  PtyProcess p({.args = args});
  EXPECT_TRUE(p.WaitExit());
  EXPECT_TRUE(p.Status().exited);
  EXPECT_EQ(p.Output(), "") << "the terminal was written to";
  EXPECT_TRUE(SameTermios(p.TermiosBefore(), p.TermiosNow()));
  return {p.Status().code, p.StdoutBytes(), p.StderrBytes()};
}

const std::string kVersionText = "tochki " TOCHKI_VERSION_TEXT
                                 "\n"
                                 "Copyright (C) 2026 The tochki developers.\n"
                                 "License MIT: <https://opensource.org/licenses/MIT>.\n"
                                 "This is free software: you are free to change and redistribute "
                                 "it.\n"
                                 "There is NO WARRANTY, to the extent permitted by law.\n";

class E2eCommandLine : public ::testing::TestWithParam<CommandLineCase> {};

TEST_P(E2eCommandLine, AnswersWithoutTouchingTheTerminal) {
  const CommandLineCase& c = GetParam();
  static const std::string kUsage = RunWith({"--help"}).out;
  ASSERT_TRUE(kUsage.starts_with("Usage: tochki [OPTION]...\n")) << kUsage;
  const Outcome r = RunWith(c.args);
  EXPECT_EQ(r.code, c.code);
  EXPECT_EQ(r.out, c.answer == Answer::kUsage     ? kUsage
                   : c.answer == Answer::kVersion ? kVersionText
                                                  : "");
  EXPECT_EQ(r.err, c.refusal.empty() ? "" : "tochki: " + c.refusal + "\n" + kTryHelp);
}

INSTANTIATE_TEST_SUITE_P(
    Arguments, E2eCommandLine,
    ::testing::Values(
        CommandLineCase{"Help", {"--help"}, 0, Answer::kUsage},
        CommandLineCase{"Version", {"--version"}, 0, Answer::kVersion},
        CommandLineCase{"HelpAbbreviated", {"--hel"}, 0, Answer::kUsage},
        CommandLineCase{"HelpAbbreviatedToOneLetter", {"--h"}, 0, Answer::kUsage},
        CommandLineCase{"VersionAbbreviated", {"--vers"}, 0, Answer::kVersion},
        // --help and --version answer whatever follows; the first one wins.
        CommandLineCase{"HelpThenVersion", {"--help", "--version"}, 0, Answer::kUsage},
        CommandLineCase{"VersionThenHelp", {"--version", "--help"}, 0, Answer::kVersion},
        CommandLineCase{"HelpThenUnknownOption", {"--help", "--frobnicate"}, 0, Answer::kUsage},
        CommandLineCase{"HelpThenOperand", {"--help", "x"}, 0, Answer::kUsage},
        CommandLineCase{"OperandThenHelp", {"x", "--help"}, 0, Answer::kUsage},
        CommandLineCase{"UnknownOptionThenHelp",
                        {"--frobnicate", "--help"},
                        2,
                        Answer::kNone,
                        "unrecognized option '--frobnicate'"},
        CommandLineCase{
            "UnknownLongOption", {"--helper"}, 2, Answer::kNone, "unrecognized option '--helper'"},
        CommandLineCase{"UnknownShortOption", {"-x"}, 2, Answer::kNone, "invalid option -- 'x'"},
        // No short options: -h is not --help, and -help is -h, -e, -l, -p.
        CommandLineCase{"NoShortHelp", {"-h"}, 2, Answer::kNone, "invalid option -- 'h'"},
        CommandLineCase{"SingleDashHelp", {"-help"}, 2, Answer::kNone, "invalid option -- 'h'"},
        CommandLineCase{"HelpWithAnArgument",
                        {"--help=yes"},
                        2,
                        Answer::kNone,
                        "option '--help' doesn't allow an argument"},
        CommandLineCase{"AbbreviationWithAnArgument",
                        {"--vers=2"},
                        2,
                        Answer::kNone,
                        "option '--version' doesn't allow an argument"},
        CommandLineCase{"Operand", {"points.txt"}, 2, Answer::kNone, "extra operand 'points.txt'"},
        // The options that add to a run: a bad value, a missing one, one too many.
        CommandLineCase{"BadSeed",
                        {"--seed", "-1"},
                        2,
                        Answer::kNone,
                        "invalid seed '-1': a number from 0 to 4294967295, or 0x and up to 8 "
                        "hexadecimal digits"},
        CommandLineCase{"SeedWithoutValue",
                        {"--seed"},
                        2,
                        Answer::kNone,
                        "option '--seed' requires an argument"},
        CommandLineCase{
            "EmptyFileName", {"--csv="}, 2, Answer::kNone, "an empty file name for '--csv'"},
        CommandLineCase{"BatchWithAnArgument",
                        {"--batch=yes"},
                        2,
                        Answer::kNone,
                        "option '--batch' doesn't allow an argument"},
        CommandLineCase{"AmbiguousAbbreviation",
                        {"--s=1"},
                        2,
                        Answer::kNone,
                        "option '--s' is ambiguous; possibilities: '--seed' '--svg'"},
        CommandLineCase{"LoneDash", {"-"}, 2, Answer::kNone, "extra operand '-'"},
        // "--" ends the options: what follows is an operand.
        CommandLineCase{
            "HelpAfterDashDash", {"--", "--help"}, 2, Answer::kNone, "extra operand '--help'"},
        // An argument cannot send the terminal a command through the refusal.
        CommandLineCase{"ControlCharactersShownAsOctal",
                        {"\x1b[2J\x07"},
                        2,
                        Answer::kNone,
                        "extra operand '\\033[2J\\007'"}),
    [](const ::testing::TestParamInfo<CommandLineCase>& c) { return std::string(c.param.name); });

// An answer that cannot be written is not a success: one line on standard
// error and exit code 1.
TEST(E2eCommandLine, AnswerThatCannotBeWrittenIsReported) {
  struct Case {
    const char* name;
    const char* arg;
    bool full;  // stdout /dev/full, else closed
    const char* err;
  };
  for (const Case& c : {Case{"full", "--help", true, "No space left on device"},
                        Case{"full", "--version", true, "No space left on device"},
                        Case{"closed", "--help", false, "Bad file descriptor"}}) {
    SCOPED_TRACE(std::string(c.name) + " " + c.arg);
    int full = c.full ? open("/dev/full", O_WRONLY | O_CLOEXEC) : -1;
    ASSERT_TRUE(!c.full || full >= 0);
    PtyProcess p({.args = {c.arg}, .stdout_fd = full, .stdout_closed = !c.full});
    if (full >= 0) close(full);
    ASSERT_TRUE(p.WaitExit());
    EXPECT_TRUE(p.Status().exited);
    EXPECT_EQ(p.Status().code, 1);
    EXPECT_EQ(p.StderrBytes(), std::string("tochki: write error: ") + c.err + "\n");
    EXPECT_EQ(p.Output(), "");
  }
}

// Under a Russian locale the command line speaks Russian: the usage, the
// refusals, the copyright lines (the name and version stay), the start-up
// refusals (TERM, no terminal, a narrow one). LC_ALL=C, set over LANG, keeps English.
TEST(E2eCommandLine, MessagesInTheUsersLanguage) {
  locale_t ru = newlocale(LC_ALL_MASK, "ru_RU.UTF-8", nullptr);
  ASSERT_NE(ru, nullptr) << "no ru_RU.UTF-8 locale: scripts/install-deps generates it";
  freelocale(ru);
  const std::pair<std::string, std::string> lang{"LANG", "ru_RU.UTF-8"};
  auto run = [](RunOptions o) {
    PtyProcess p(std::move(o));
    EXPECT_TRUE(p.WaitExit());
    return Outcome{p.Status().code, p.StdoutBytes(), p.StderrBytes()};
  };

  const Outcome help = run({.args = {"--help"}, .env = {lang}});
  EXPECT_EQ(help.code, 0);
  EXPECT_TRUE(help.out.starts_with("Использование: tochki [ПАРАМЕТР]...\n")) << help.out;
  // The option column stays aligned with the translated help beside it.
  EXPECT_NE(help.out.find("\n  --help       показать эту справку и выйти\n"), std::string::npos)
      << help.out;

  const Outcome version = run({.args = {"--version"}, .env = {lang}});
  EXPECT_TRUE(version.out.starts_with("tochki " TOCHKI_VERSION_TEXT
                                      "\nCopyright (C) 2026 Разработчики tochki.\n"
                                      "Лицензия MIT: <https://opensource.org/licenses/MIT>.\n"))
      << version.out;

  const Outcome refused = run({.args = {"--frobnicate"}, .env = {lang}});
  EXPECT_EQ(refused.code, 2);
  EXPECT_EQ(refused.err,
            "tochki: нераспознанный параметр «--frobnicate»\n"
            "Попробуйте «tochki --help» для получения более подробной информации.\n");

  const Outcome dumb = run({.env = {lang, {"TERM", "dumb"}}});
  EXPECT_EQ(dumb.code, 1);
  EXPECT_EQ(dumb.err, "tochki: терминал не умеет перемещать курсор (TERM=dumb)\n");

  const Outcome no_tty = run({.env = {lang}, .controlling_tty = false});
  EXPECT_EQ(no_tty.code, 1);
  EXPECT_TRUE(
      no_tty.err.starts_with("tochki: нет управляющего терминала (не удаётся открыть /dev/tty: "))
      << no_tty.err;

  // The number in the text takes the form the language gives it (22:
  // "столбца"), and each form has both numbers where they belong.
  struct Narrow {
    int cols;
    bool russian;
    const char* err;
  };
  for (const Narrow& n : {
           Narrow{21, true, "tochki: ширина терминала 21 столбец; нужно не меньше 40\n"},
           Narrow{22, true, "tochki: ширина терминала 22 столбца; нужно не меньше 40\n"},
           Narrow{39, true, "tochki: ширина терминала 39 столбцов; нужно не меньше 40\n"},
           Narrow{1, false, "tochki: the terminal is 1 column wide; at least 40 are needed\n"},
           Narrow{39, false, "tochki: the terminal is 39 columns wide; at least 40 are needed\n"},
       }) {
    RunOptions o{.cols = n.cols, .env = {lang}};
    if (!n.russian) o.env.emplace_back("LC_ALL", "C");
    const Outcome narrow = run(o);
    EXPECT_EQ(narrow.code, 1) << n.cols;
    EXPECT_EQ(narrow.err, n.err);
  }

  const Outcome c = run({.args = {"--frobnicate"}, .env = {lang, {"LC_ALL", "C"}}});
  EXPECT_EQ(c.err, std::string("tochki: unrecognized option '--frobnicate'\n") + kTryHelp);
}

// "--" alone ends the options and leaves nothing: the program runs.
TEST(E2eCommandLine, DashDashAloneRuns) {
  PtyProcess p({.args = {"--"}});
  EXPECT_TRUE(p.WaitForRow(1, kHeading)) << p.View().Dump();
  p.Signal(SIGTERM);
  ASSERT_TRUE(p.WaitExit());
  EXPECT_EQ(p.Status().code, 143);
  EXPECT_EQ(p.StderrBytes(), "");
}

// A terminal whose type is unknown or cannot move the cursor is refused
// before it is touched, with one line and exit code 1.
TEST(E2eStartUp, TerminalThatCannotMoveItsCursorIsRefused) {
  struct Case {
    const char* name;
    RunOptions options;
    const char* err;
  };
  const Case cases[] = {
      {"dumb", {.env = {{"TERM", "dumb"}}}, "the terminal cannot move its cursor (TERM=dumb)"},
      {"empty", {.env = {{"TERM", ""}}}, "TERM is not set: the type of terminal is unknown"},
      {"unset",
       {.wrapper = {"/usr/bin/env", "-u", "TERM"}},
       "TERM is not set: the type of terminal is unknown"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PtyProcess p(c.options);
    ASSERT_TRUE(p.WaitExit());
    EXPECT_TRUE(p.Status().exited);
    EXPECT_EQ(p.Status().code, 1);
    EXPECT_EQ(p.StderrBytes(), std::string("tochki: ") + c.err + "\n");
    EXPECT_EQ(p.StdoutBytes(), "");
    EXPECT_EQ(p.Output(), "") << "the terminal was touched";
    EXPECT_TRUE(SameTermios(p.TermiosBefore(), p.TermiosNow()));
  }
}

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

// The long options named in `lines` ("\-\-" in a manual page is "--").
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

// The lines that follow each .TP of a manual page's section: its items.
std::vector<std::string> Items(const std::vector<std::string>& section) {
  std::vector<std::string> items;
  for (size_t k = 0; k + 1 < section.size(); ++k) {
    if (section[k] == ".TP") items.push_back(section[k + 1]);
  }
  return items;
}

// The environment variables named in the lines: the words of capitals,
// digits and '_' at least three long ("NO_COLOR", "LANG").
std::set<std::string> Variables(const std::vector<std::string>& lines) {
  std::set<std::string> names;
  const std::regex name("\\b[A-Z][A-Z0-9_]{2,}\\b");
  for (const std::string& line : lines) {
    for (std::sregex_iterator it(line.begin(), line.end(), name), end; it != end; ++it) {
      names.insert(it->str());
    }
  }
  return names;
}

// The usage text and the manual page of each language tell the same
// options, environment variables and exit codes, the page's in numeric order, and the page's
// footer names the version that --version prints.
TEST(E2eUsage, AgreesWithTheManualPage) {
  struct Page {
    const char* path;
    const char* lang;
    const char* usage_options;
    const char* usage_codes;
    const char* man_synopsis;
    const char* man_options;
    const char* man_codes;
    const char* usage_environment;
    const char* man_environment;
  };
  const Page pages[] = {
      {"tochki.1", "C", "Options:", "Exit status:", ".SH SYNOPSIS", ".SH OPTIONS",
       ".SH EXIT STATUS", "Environment:", ".SH ENVIRONMENT"},
      {"ru/tochki.1", "ru_RU.UTF-8", "Параметры:", "Код завершения:", ".SH ОБЗОР", ".SH ПАРАМЕТРЫ",
       ".SH \"КОД ЗАВЕРШЕНИЯ\"", "Окружение:", ".SH ОКРУЖЕНИЕ"},
  };
  for (const Page& page : pages) {
    SCOPED_TRACE(page.path);
    PtyProcess p({.args = {"--help"}, .env = {{"LANG", page.lang}}});
    ASSERT_TRUE(p.WaitExit());
    const std::string usage = p.StdoutBytes();
    const std::string path = std::string(TOCHKI_MAN_DIR) + "/" + page.path;
    std::ifstream f(path);
    ASSERT_TRUE(f) << path;
    std::stringstream man_text;
    man_text << f.rdbuf();
    const std::string man = man_text.str();

    std::set<int> usage_codes, man_codes;
    for (const std::string& line : Section(usage, page.usage_codes, "")) {
      LeadingNumbers(line, usage_codes);
    }
    std::vector<int> man_order;
    for (const std::string& item : Items(Section(man, page.man_codes, ".SH"))) {
      std::set<int> one;
      LeadingNumbers(item.substr(3), one);
      man_order.insert(man_order.end(), one.begin(), one.end());
      man_codes.insert(one.begin(), one.end());
    }
    EXPECT_EQ(usage_codes, (std::set<int>{0, 1, 2, 106, 128, 200, 205, 207, 255}));
    EXPECT_EQ(man_codes, usage_codes);
    EXPECT_TRUE(std::is_sorted(man_order.begin(), man_order.end()));

    // Every line of the usage fits an 80-column terminal (counted in UTF-8
    // characters).
    std::istringstream lines(usage);
    for (std::string line; std::getline(lines, line);) {
      EXPECT_LE(
          std::count_if(line.begin(), line.end(), [](char ch) { return (ch & 0xC0) != 0x80; }), 79)
          << line;
    }

    std::set<std::string> usage_opts = Options(Section(usage, page.usage_options, ""));
    EXPECT_EQ(usage_opts, (std::set<std::string>{"--seed", "--batch", "--csv", "--svg", "--json",
                                                 "--plot", "--help", "--version"}));
    EXPECT_EQ(Options(Items(Section(man, page.man_options, ".SH"))), usage_opts);
    // The environment: the same variables in both.
    std::set<std::string> usage_env = Variables(Section(usage, page.usage_environment, ""));
    EXPECT_EQ(usage_env,
              (std::set<std::string>{"TERM", "COLORTERM", "NO_COLOR", "COLUMNS", "LC_ALL",
                                     "LC_MESSAGES", "LC_CTYPE", "LANG", "LANGUAGE"}));
    EXPECT_EQ(Variables(Items(Section(man, page.man_environment, ".SH"))), usage_env);
    EXPECT_EQ(Options(Section(man, page.man_synopsis, ".SH")), usage_opts);
    EXPECT_NE(man.find("\"tochki " TOCHKI_VERSION_TEXT "\""), std::string::npos);
  }
}

TEST(E2eStartUp, NoControllingTerminalIsRefused) {
  PtyProcess p({.controlling_tty = false});
  ASSERT_TRUE(p.WaitExit());
  EXPECT_TRUE(p.Status().exited);
  EXPECT_EQ(p.Status().code, 1);
  std::string err = p.StderrBytes();
  EXPECT_NE(err.find("/dev/tty"), std::string::npos) << err;
  EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
  EXPECT_EQ(p.StdoutBytes(), "");
  EXPECT_EQ(p.Output(), "");
}

TEST(E2eStartUp, TerminalNarrowerThanFortyColumnsIsRefused) {
  PtyProcess p({.cols = 39, .rows = 25});
  ASSERT_TRUE(p.WaitExit());
  EXPECT_TRUE(p.Status().exited);
  EXPECT_EQ(p.Status().code, 1);
  std::string err = p.StderrBytes();
  EXPECT_NE(err.find("40"), std::string::npos) << err;
  EXPECT_NE(err.find("39"), std::string::npos) << err;
  EXPECT_EQ(p.Output(), "") << "the screen was touched";
  EXPECT_TRUE(SameTermios(p.TermiosBefore(), p.TermiosNow()));
}

}  // namespace
}  // namespace tochki::test
