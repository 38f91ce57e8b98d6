// SPDX-FileCopyrightText: 2026 The tochki developers
// SPDX-License-Identifier: MIT
// The options that add to a run: the seed's forms and ranges, values given
// as "--name VALUE" or "--name=VALUE", and what is refused.
#include "driver/command_line.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace tochki::test {
namespace {

TEST(ParseSeed, DecimalAndHexadecimalWithinThirtyTwoBits) {
  struct Case {
    const char* text;
    std::optional<uint32_t> seed;
  };
  const Case cases[] = {
      {"0", 0u},
      {"944639010", 944639010u},
      {"4294967295", 4294967295u},
      {"0004294967295", 4294967295u},
      {"0x384E0C22", 0x384E0C22u},
      {"0X384e0c22", 0x384E0C22u},
      {"0xFFFFFFFF", 0xFFFFFFFFu},
      {"0x000000001", 1u},
      {"4294967296", std::nullopt},
      {"99999999999999999999999", std::nullopt},
      {"0x100000000", std::nullopt},
      {"0x", std::nullopt},
      {"", std::nullopt},
      {"-1", std::nullopt},
      {"+1", std::nullopt},
      {" 1", std::nullopt},
      {"1 ", std::nullopt},
      {"12a", std::nullopt},
      {"0x12g", std::nullopt},
      {"$FF", std::nullopt},
      {"1e3", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(ParseSeed(c.text), c.seed) << '"' << c.text << '"';
}

CommandLine Parse(const std::vector<std::string>& args) {
  std::vector<std::string> words = {"tochki"};
  words.insert(words.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (std::string& w : words) argv.push_back(w.data());
  argv.push_back(nullptr);
  return ParseCommandLine(static_cast<int>(words.size()), argv.data());
}

// The files a command line asks for: each option's name and the file's.
using Files = std::vector<std::pair<std::string, std::string>>;
Files FilesOf(const CommandLine& cl) {
  Files files;
  for (const ExportFile& f : cl.files) files.emplace_back(f.Kind().option, f.path);
  return files;
}

TEST(ParseCommandLine, OptionsOfARun) {
  const CommandLine cl = Parse({"--seed", "7", "--batch", "--csv=out/p.csv", "--svg", "run.svg",
                                "--seed=0x10", "--json", "r.json", "--plot"});
  EXPECT_EQ(cl.action, CommandLine::Action::kRun);
  EXPECT_EQ(cl.seed, 16u);  // the last one given
  EXPECT_TRUE(cl.batch);
  EXPECT_EQ(FilesOf(cl), (Files{{"csv", "out/p.csv"}, {"svg", "run.svg"}, {"json", "r.json"}}));
  EXPECT_TRUE(cl.plot);
  const CommandLine none = Parse({});
  EXPECT_EQ(none.action, CommandLine::Action::kRun);
  EXPECT_FALSE(none.seed || none.batch || !none.files.empty() || none.plot);
  // A file name that starts with a dash, after the option.
  EXPECT_EQ(FilesOf(Parse({"--csv", "-p.csv"})), (Files{{"csv", "-p.csv"}}));
}

// The files in the order given; of one option given twice, the last counts,
// in its own place.
TEST(ParseCommandLine, FilesInTheOrderGiven) {
  EXPECT_EQ(FilesOf(Parse({"--json", "r.json", "--svg=p.svg", "--csv", "p.csv"})),
            (Files{{"json", "r.json"}, {"svg", "p.svg"}, {"csv", "p.csv"}}));
  EXPECT_EQ(FilesOf(Parse({"--csv", "a", "--svg", "b", "--cs", "c"})),
            (Files{{"svg", "b"}, {"csv", "c"}}));
}

TEST(ParseCommandLine, RefusalsNameWhatWasWrong) {
  struct Case {
    std::vector<std::string> args;
    const char* named;
  };
  const Case cases[] = {
      {{"--seed"}, "--seed"},
      {{"--seed", "-1"}, "'-1'"},
      {{"--seed=4294967296"}, "'4294967296'"},
      {{"--seed", ""}, "''"},
      {{"--csv"}, "--csv"},
      {{"--svg="}, "--svg"},
      {{"--batch=yes"}, "--batch"},
      {{"--plot=colour"}, "--plot"},
      {{"--plot", "80"}, "80"},
      {{"--batch", "answers.txt"}, "answers.txt"},
      {{"--", "--batch"}, "--batch"},
      {{"--sed", "1"}, "--sed"},
  };
  for (const Case& c : cases) {
    const CommandLine cl = Parse(c.args);
    EXPECT_EQ(cl.action, CommandLine::Action::kRefuse) << c.named;
    EXPECT_NE(cl.error.find(c.named), std::string::npos) << cl.error;
  }
}

}  // namespace
}  // namespace tochki::test
