// SPDX-FileCopyrightText: 2026 The tochki developers
// SPDX-License-Identifier: MIT
// The files of one run land together: a signal that ends the process while
// they are written finds both old files or both new ones, never one of each.
// A second name of one file is refused. A new name takes the whole file.
#include "platform/safe_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "support/child_process.h"

namespace tochki::test {
namespace {

class Scratch {
 public:
  Scratch() {
    char name[] = "/tmp/tochki-files-XXXXXX";
    EXPECT_NE(mkdtemp(name), nullptr);
    path_ = name;
  }
  ~Scratch() { (void)std::system(("rm -rf '" + path_ + "'").c_str()); }
  Scratch(const Scratch&) = delete;
  Scratch& operator=(const Scratch&) = delete;
  std::string operator/(const std::string& name) const { return path_ + "/" + name; }

 private:
  std::string path_;
};

// The names in `folder`, sorted, without "." and "..".
std::vector<std::string> Entries(const std::string& folder) {
  std::vector<std::string> names;
  if (DIR* d = opendir(folder.c_str())) {
    while (const dirent* e = readdir(d)) {
      const std::string n = e->d_name;
      if (n != "." && n != "..") names.push_back(n);
    }
    closedir(d);
  }
  std::sort(names.begin(), names.end());
  return names;
}

// The two files' names for the alarm's handler, which may only read them.
char first_name[256];
char second_name[256];

char FirstByte(const char* path) {
  char b = '?';
  const int fd = open(path, O_RDONLY);
  if (fd >= 0) {
    (void)!read(fd, &b, 1);
    close(fd);
  }
  return b;
}

// Tells on standard output which file each name holds ('o' old, 'n' new)
// and ends the process, as a deadly signal would.
void OnAlarm(int) {
  const char seen[2] = {FirstByte(first_name), FirstByte(second_name)};
  (void)!write(STDOUT_FILENO, seen, 2);
  _exit(0);
}

TEST(OutputFiles, ASignalNeverFindsOneNewFileBesideAnOldOne) {
  // Texts long enough that writing them takes a while for the alarm to
  // fall into.
  const std::string first(2 << 20, 'n');
  const std::string second(2 << 20, 'n');
  Scratch s;
  const std::string a = s / "a.csv";
  const std::string b = s / "b.svg";
  const auto write_both = [&] {
    OutputFiles files;
    EXPECT_TRUE(files.Add(a, 0).Ok());
    EXPECT_TRUE(files.Add(b, 1).Ok());
    const std::vector<FileFault> faults =
        files.Write([&](size_t what) { return what == 0 ? first : second; });
    for (const FileFault& f : faults) EXPECT_TRUE(f.result.Ok()) << f.path;
    EXPECT_TRUE(faults.empty());
  };
  // How long the writing takes here: the alarms fall across that time.
  const auto start = std::chrono::steady_clock::now();
  write_both();
  const auto took = std::chrono::duration_cast<std::chrono::microseconds>(
                        std::chrono::steady_clock::now() - start)
                        .count();
  std::snprintf(first_name, sizeof first_name, "%s", a.c_str());
  std::snprintf(second_name, sizeof second_name, "%s", b.c_str());
  constexpr int kTrials = 40;
  int mixed = 0;
  for (int k = 1; k <= kTrials; ++k) {
    std::ofstream(a) << "old";
    std::ofstream(b) << "old";
    const ChildResult r = RunInChild([&] {
      struct sigaction sa {};
      sa.sa_handler = OnAlarm;
      sigaction(SIGALRM, &sa, nullptr);
      itimerval when{};
      const long long at = 1 + took * k / kTrials;
      when.it_value.tv_sec = static_cast<time_t>(at / 1000000);
      when.it_value.tv_usec = static_cast<suseconds_t>(at % 1000000);
      setitimer(ITIMER_REAL, &when, nullptr);
      write_both();
      for (;;) pause();
    });
    ASSERT_TRUE(r.exited);
    EXPECT_TRUE(r.out == "oo" || r.out == "nn") << "alarm " << k << ": " << r.out;
    mixed += r.out != "oo" && r.out != "nn";
  }
  EXPECT_EQ(mixed, 0);
}

// A second name of a file already added is refused, however it leads
// there: by a relative or an absolute symbolic link, a chain of them, one
// from another folder, a link to the folder, a hard link. Another file, or
// the same name in another folder, is not.
TEST(OutputFiles, ASecondNameOfOneFileIsRefused) {
  Scratch s;
  std::ofstream(s / "p") << "p";
  std::ofstream(s / "q") << "q";
  ASSERT_EQ(mkdir((s / "sub").c_str(), 0755), 0);
  std::ofstream(s / "sub/p") << "another p";
  ASSERT_EQ(symlink("p", (s / "to_p").c_str()), 0);
  ASSERT_EQ(symlink((s / "p").c_str(), (s / "abs_to_p").c_str()), 0);
  ASSERT_EQ(symlink("to_p", (s / "to_to_p").c_str()), 0);
  ASSERT_EQ(symlink("../p", (s / "sub/up_to_p").c_str()), 0);
  ASSERT_EQ(symlink(".", (s / "here").c_str()), 0);
  ASSERT_EQ(link((s / "p").c_str(), (s / "hard_p").c_str()), 0);
  struct Case {
    std::string a, b;
    bool same;
  };
  const Case cases[] = {
      {s / "p", s / "p", true},           {s / "p", s / "sub/../p", true},
      {s / "p", s / "./p", true},         {s / "p", s / "to_p", true},
      {s / "abs_to_p", s / "p", true},    {s / "p", s / "to_to_p", true},
      {s / "sub/up_to_p", s / "p", true}, {s / "p", s / "here/p", true},
      {s / "p", s / "hard_p", true},      {s / "to_p", s / "hard_p", true},
      {s / "p", s / "q", false},          {s / "p", s / "sub/p", false},
  };
  for (const Case& c : cases) {
    for (const auto& [first, second] : {std::pair{c.a, c.b}, std::pair{c.b, c.a}}) {
      OutputFiles files;
      ASSERT_TRUE(files.Add(first, 0).Ok()) << first;
      const FileResult r = files.Add(second, 1);
      EXPECT_EQ(r.step == FileResult::Step::kSameFile, c.same) << first << " and " << second;
      if (c.same) {
        EXPECT_EQ(r.same_as, 0u) << first << " and " << second;
      }
    }
  }
}

// A new name is given the whole file at once, and an entry that has come
// by that name since Add is replaced by it, as before the run: either way
// the folder holds the new text under the name and nothing else.
TEST(OutputFiles, ANewNameTakesTheWholeFileEvenIfAnEntryCameMeanwhile) {
  for (const bool came : {false, true}) {
    Scratch s;
    const std::string name = s / "new.csv";
    OutputFiles files;
    ASSERT_TRUE(files.Add(name, 0).Ok());
    if (came) std::ofstream(name) << "another writer's";
    const std::string text(100000, 'n');
    EXPECT_TRUE(files.Write([&](size_t) { return text; }).empty()) << came;
    std::ifstream in(name);
    const std::string got{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    EXPECT_EQ(got, text) << came;
    EXPECT_EQ(Entries(s / ""), std::vector<std::string>{"new.csv"}) << came;
  }
}

}  // namespace
}  // namespace tochki::test
