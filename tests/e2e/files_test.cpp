// SPDX-FileCopyrightText: 2026 The tochki developers
// SPDX-License-Identifier: MIT
// --csv and --svg: the CSV holds exactly the classification's points, and
// both files appear whole or not at all: folders checked at start, write
// errors told at the end, and a run stopped before or after the files were
// written never leaves a partial file or a temporary one behind.
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <cstdlib>
#include <sstream>

#include "batch_process.h"
#include "pty_process.h"
#include "run_model.h"
#include "support/text_lines.h"

namespace tochki::test {
namespace {

// Every row of the CSV is the model's point, its numbers read back exactly.
void ExpectCsvIsTheModel(const std::string& csv, const Inputs& in, int count, uint32_t seed) {
  const auto run = ReferenceClassify(
      {TypedReal(in.Xc), TypedReal(in.Yc), TypedReal(in.Rc), TypedReal(in.a)}, count, seed);
  ASSERT_FALSE(csv.empty());
  EXPECT_EQ(csv.back(), '\n');
  EXPECT_EQ(csv.find('\r'), std::string::npos);
  const std::vector<std::string> lines = Lines(csv);
  ASSERT_EQ(lines.size(), static_cast<size_t>(count) + 1);
  EXPECT_EQ(lines[0], "n,x,y,verdict");
  for (int k = 1; k <= count; ++k) {
    const std::string& row = lines[static_cast<size_t>(k)];
    std::vector<std::string> fields;
    std::istringstream cells(row);
    for (std::string cell; std::getline(cells, cell, ',');) fields.push_back(cell);
    ASSERT_EQ(fields.size(), 4u) << row;
    // A number strtod reads whole; read to 40 bits it is exactly the point's.
    for (const std::string& number : {fields[1], fields[2]}) {
      char* end = nullptr;
      (void)std::strtod(number.c_str(), &end);
      EXPECT_EQ(*end, '\0') << row;
    }
    const auto& want = run.points[static_cast<size_t>(k - 1)];
    EXPECT_EQ(fields[0], std::to_string(k));
    EXPECT_EQ(TypedReal(fields[1]), want.X) << row;
    EXPECT_EQ(TypedReal(fields[2]), want.Y) << row;
    EXPECT_EQ(fields[3], std::to_string(want.Flag)) << row;
  }
}

TEST(E2eCsv, RowsReadBackAsTheClassificationsPoints) {
  struct Case {
    Inputs in;
    int count;
    uint32_t seed;
  };
  // The unit triangle; and magnitudes that take the exponent form, with a
  // centre far from the triangle's size.
  const Case cases[] = {
      {{"0", "0", "0.25", "1"}, 1000, 944639010},
      {{"-3.5e-20", "1e15", "7e15", "2e15"}, 300, 0xFFFFFFFF},
      {{"123456.789", "-0.001", "0", "1e-30"}, 50, 0},
  };
  for (const Case& c : cases) {
    TempFolder f;
    const std::string answers = c.in.Xc + "\n" + c.in.Yc + "\n" + c.in.Rc + "\n" + c.in.a + "\n" +
                                std::to_string(c.count) + "\n3\n";
    const BatchResult r =
        RunBatch({.args = {"--batch", "--seed", std::to_string(c.seed), "--csv", f / "points.csv"},
                  .input = answers});
    ASSERT_EQ(r.code, 0) << r.err;
    ExpectCsvIsTheModel(ReadWholeFile(f / "points.csv"), c.in, c.count, c.seed);
    EXPECT_EQ(f.Entries(), std::vector<std::string>{"points.csv"});
  }
}

const std::string kAnswers = "0\n0\n0.25\n1\n1000\n1\n";

// Folders that cannot take the file: refused at start with one line on
// stderr and exit 1; nothing read, nothing written.
TEST(E2eFiles, UnwritableFoldersAreRefusedAtStart) {
  TempFolder f;
  WriteWholeFile(f / "plain", "x");
  ASSERT_EQ(mkdir((f / "sub").c_str(), 0755), 0);
  ASSERT_EQ(mkdir((f / "ro").c_str(), 0555), 0);
  struct Case {
    std::string path;
    std::string says;
    bool drop_file_powers = false;
  };
  const Case cases[] = {
      {f / "missing/p.csv", "No such file or directory"},
      {f / "plain/p.csv", "Not a directory"},
      {f / "sub", "Is a directory"},
      {f / "sub/", "Is a directory"},
      // A folder's name that names no folder.
      {f / "missing/", "folder '" + (f / "missing") + "': No such file or directory"},
      {f / "plain/", "folder '" + (f / "plain") + "': Not a directory"},
      // Even root cannot make a file here.
      {"/sys/p.csv", "/sys"},
      // A read-only folder; when the tests run as root the program runs
      // without the power to write into any folder.
      {f / "ro/p.csv", "Permission denied", true},
  };
  for (const Case& c : cases) {
    for (const char* option : {"--csv", "--svg", "--json"}) {
      const BatchResult r = RunBatch({.args = {"--batch", option, c.path},
                                      .input = kAnswers,
                                      .drop_file_powers = c.drop_file_powers});
      EXPECT_EQ(r.code, 1) << c.path << ": " << r.err;
      EXPECT_EQ(r.out, "") << c.path;
      EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
      EXPECT_NE(r.err.find(c.path), std::string::npos) << r.err;
      EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
    }
  }
  EXPECT_EQ(f.Entries(), (std::vector<std::string>{"plain", "ro", "sub"}));
  // The interactive run refuses before the terminal is touched.
  PtyProcess p({.args = {"--csv", f / "missing/p.csv"}});
  ASSERT_TRUE(p.WaitExit());
  EXPECT_EQ(p.Status().code, 1);
  EXPECT_EQ(p.Output(), "") << "the terminal was written to";
  EXPECT_TRUE(SameTermios(p.TermiosBefore(), p.TermiosNow()));
}

// --csv and --svg naming one file would leave only the picture: refused
// like a bad option (two lines, exit 2), nothing written, by whatever second
// name (another path, a symbolic link, a hard link).
TEST(E2eFiles, OneFileForBothIsRefused) {
  TempFolder f;
  ASSERT_EQ(mkdir((f / "sub").c_str(), 0755), 0);
  ASSERT_EQ(symlink("p", (f / "to_p").c_str()), 0);
  for (const std::string& other : {f / "p", f / "sub/../p", f / "./p", f / "to_p"}) {
    const BatchResult r =
        RunBatch({.args = {"--batch", "--csv", f / "p", "--svg", other}, .input = kAnswers});
    EXPECT_EQ(r.code, 2) << other << ": " << r.err;
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, "tochki: '--csv' and '--svg' name the same file '" + other +
                         "'\nTry 'tochki --help' for more information.\n");
  }
  EXPECT_EQ(f.Entries(), (std::vector<std::string>{"sub", "to_p"}));

  WriteWholeFile(f / "p", "old");
  ASSERT_EQ(link((f / "p").c_str(), (f / "hard_p").c_str()), 0);
  const BatchResult r =
      RunBatch({.args = {"--batch", "--csv", f / "p", "--svg", f / "hard_p"}, .input = kAnswers});
  EXPECT_EQ(r.code, 2) << r.err;
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(r.err, "tochki: '--csv' and '--svg' name the same file '" + (f / "hard_p") +
                       "'\nTry 'tochki --help' for more information.\n");
  EXPECT_EQ(ReadWholeFile(f / "p"), "old");
  EXPECT_EQ(f.Entries(), (std::vector<std::string>{"hard_p", "p", "sub", "to_p"}));
}

// A file that outgrows the file size limit (a full disk, to the program):
// told at the end, exit 1 in place of 0; the file, new or old, untouched
// and no temporary file left. The listing still comes.
TEST(E2eFiles, WriteErrorLeavesNoPartialFile) {
  TempFolder f;
  WriteWholeFile(f / "old.svg", "old picture");
  // The choice 1.5 lists nothing: the short listing stays below the limit.
  const BatchResult r =
      RunBatch({.args = {"--batch", "--seed", "1", "--csv", f / "new.csv", "--svg", f / "old.svg"},
                .input = "0\n0\n0.25\n1\n1000\n1.5\n",
                .file_size_limit = 4096});
  EXPECT_EQ(r.code, 1);
  EXPECT_EQ(Lines(r.err).size(), 2u) << r.err;
  EXPECT_NE(r.err.find("'" + (f / "new.csv") + "': File too large"), std::string::npos) << r.err;
  EXPECT_NE(r.err.find("'" + (f / "old.svg") + "': File too large"), std::string::npos) << r.err;
  EXPECT_EQ(r.out, kHeader + "\n");
  EXPECT_EQ(f.Entries(), std::vector<std::string>{"old.svg"});
  EXPECT_EQ(ReadWholeFile(f / "old.svg"), "old picture");

  // On the terminal, the message comes after the terminal is put back.
  PtyProcess p({.args = {"--csv", f / "new.csv"},
                .wrapper = {"/bin/sh", "-c", "ulimit -f 4; exec \"$0\" \"$@\""}});
  ASSERT_TRUE(p.WaitForRow(2, kPromptX.substr(0, 20))) << p.View().Dump();
  p.Type("0\r0\r0.25\r1\r1000\r");
  ASSERT_TRUE(p.WaitForRow(6, kMenuLines[5])) << p.View().Dump();
  p.Type("5\r");
  ASSERT_TRUE(p.WaitExit());
  EXPECT_EQ(p.Status().code, 1);
  EXPECT_NE(p.StderrBytes().find("File too large"), std::string::npos) << p.StderrBytes();
  EXPECT_TRUE(SameTermios(p.TermiosBefore(), p.TermiosNow()));
  EXPECT_EQ(f.Entries(), std::vector<std::string>{"old.svg"});
}

// The files are taken in the order the command line gives them: the first
// that cannot be made ready is the one told at start, the faults at the end
// come in that order, and two naming one file are named in it.
TEST(E2eFiles, TheFilesAreTakenInTheOrderGiven) {
  TempFolder f;
  WriteWholeFile(f / "old.svg", "old picture");
  const std::pair<std::string, std::string> files[] = {{"--svg", "old.svg"}, {"--csv", "new.csv"}};
  for (const bool reversed : {false, true}) {
    const auto& [first, first_name] = files[reversed ? 1 : 0];
    const auto& [second, second_name] = files[reversed ? 0 : 1];
    const std::string first_path = f / first_name;
    const std::string second_path = f / second_name;
    const std::string first_missing = f / ("missing/" + first_name);
    BatchResult r = RunBatch(
        {.args = {"--batch", first, first_missing, second, f / "missing/x"}, .input = kAnswers});
    EXPECT_EQ(r.code, 1);
    EXPECT_NE(r.err.find(first_missing), std::string::npos) << r.err;
    EXPECT_EQ(r.err.find(f / "missing/x"), std::string::npos) << r.err;

    r = RunBatch({.args = {"--batch", "--seed", "1", first, first_path, second, second_path},
                  .input = "0\n0\n0.25\n1\n1000\n1.5\n",
                  .file_size_limit = 4096});
    EXPECT_EQ(r.code, 1);
    EXPECT_EQ(Lines(r.err), (std::vector<std::string>{
                                "tochki: cannot write '" + first_path + "': File too large",
                                "tochki: cannot write '" + second_path + "': File too large"}));

    r = RunBatch({.args = {"--batch", first, f / "p", second, f / "p"}, .input = kAnswers});
    EXPECT_EQ(r.code, 2);
    EXPECT_EQ(Lines(r.err)[0], "tochki: '" + first + "' and '" + second + "' name the same file '" +
                                   (f / "p") + "'");
  }
  EXPECT_EQ(f.Entries(), std::vector<std::string>{"old.svg"});
}

// A file-size limit on standard output or standard error is a write error
// like a full disk (SIGXFSZ ignored), never a process killed by SIGXFSZ: the
// listing cut at the limit, told, exit 1; a message shortened to the room
// left, its line ended; no room at all, no file and exit 1 all the same.
TEST(E2eFiles, SizeLimitOnTheStandardStreamsIsAWriteError) {
  const std::string answers = "0\n0\n0.25\n1\n1000\n3\n";
  const BatchResult whole = RunBatch({.args = {"--batch", "--seed", "1"}, .input = answers});
  ASSERT_GT(whole.out.size(), 1000u);
  BatchResult r =
      RunBatch({.args = {"--batch", "--seed", "1"}, .input = answers, .file_size_limit = 1000});
  EXPECT_TRUE(r.exited) << "signal " << r.signal;
  EXPECT_EQ(r.code, 1);
  EXPECT_EQ(r.out, whole.out.substr(0, 1000));
  EXPECT_EQ(r.err, "tochki: cannot write the listing to standard output: File too large\n");

  r = RunBatch({.args = {"--batch"}, .input = "x\n", .file_size_limit = 40});
  EXPECT_TRUE(r.exited) << "signal " << r.signal;
  EXPECT_EQ(r.code, 106);
  EXPECT_EQ(r.err.size(), 40u) << r.err;
  EXPECT_TRUE(r.err.starts_with("tochki: ")) << r.err;
  EXPECT_NE(r.err.find("..."), std::string::npos) << r.err;
  EXPECT_TRUE(r.err.ends_with(" is not a number\n")) << r.err;

  TempFolder f;
  r = RunBatch({.args = {"--batch", "--seed", "1", "--csv", f / "p.csv"},
                .input = answers,
                .file_size_limit = 0});
  EXPECT_TRUE(r.exited) << "signal " << r.signal;
  EXPECT_EQ(r.code, 1);
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(f.Entries(), std::vector<std::string>{});
}

// SIGTERM during the dialogue: no file yet, an old one as it was. SIGTERM at
// the menu: both files whole. A stop at the display choice (106) comes after
// the files too.
TEST(E2eFiles, StoppedRunsLeaveOldOrWholeFiles) {
  TempFolder f;
  WriteWholeFile(f / "p.csv", "old points");
  const std::vector<std::string> args = {"--seed",    "944639010", "--csv",
                                         f / "p.csv", "--svg",     f / "p.svg"};
  {
    PtyProcess p({.args = args});
    ASSERT_TRUE(p.WaitForRow(2, kPromptX.substr(0, 20))) << p.View().Dump();
    p.Type("0\r0\r");
    ASSERT_TRUE(p.WaitForRow(4, kPromptR.substr(0, 10))) << p.View().Dump();
    p.Signal(SIGTERM);
    ASSERT_TRUE(p.WaitExit());
    EXPECT_EQ(p.Status().code, 143);
    EXPECT_EQ(f.Entries(), std::vector<std::string>{"p.csv"});
    EXPECT_EQ(ReadWholeFile(f / "p.csv"), "old points");
  }
  {
    PtyProcess p({.args = args});
    ASSERT_TRUE(p.WaitForRow(2, kPromptX.substr(0, 20))) << p.View().Dump();
    p.Type("0\r0\r0.25\r1\r1000\r");
    ASSERT_TRUE(p.WaitForRow(6, kMenuLines[5])) << p.View().Dump();
    p.Signal(SIGTERM);
    ASSERT_TRUE(p.WaitExit());
    EXPECT_EQ(p.Status().code, 143);
    EXPECT_EQ(f.Entries(), (std::vector<std::string>{"p.csv", "p.svg"}));
    ExpectCsvIsTheModel(ReadWholeFile(f / "p.csv"), {"0", "0", "0.25", "1"}, 1000, 944639010);
    EXPECT_TRUE(ReadWholeFile(f / "p.svg").ends_with("</svg>\n"));
  }
  {
    TempFolder g;
    const BatchResult r =
        RunBatch({.args = {"--batch", "--csv", g / "p.csv"}, .input = "0\n0\n0.25\n1\n10\nnone\n"});
    EXPECT_EQ(r.code, 106);
    EXPECT_EQ(Lines(ReadWholeFile(g / "p.csv")).size(), 11u);
  }
}

}  // namespace
}  // namespace tochki::test
