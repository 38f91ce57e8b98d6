// SPDX-FileCopyrightText: 2026 The tochki developers
// SPDX-License-Identifier: MIT
// The descriptors a run was given open to write are found, wherever they
// stand, and only those: by the kernel's listing of them, and the same by
// the poll that stands in for it where /proc is not mounted.
#include "platform/file_target.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <unistd.h>

#include <algorithm>
#include <string>
#include <vector>

#include "support/child_process.h"

namespace tochki::test {
namespace {

// The descriptors of DescriptorsGiven among `fds`, as text: "300 303".
std::string GivenAmong(const std::vector<int>& fds) {
  std::string text;
  for (int fd : DescriptorsGiven()) {
    if (std::find(fds.begin(), fds.end(), fd) == fds.end()) continue;
    text += (text.empty() ? "" : " ") + std::to_string(fd);
  }
  return text;
}

TEST(DescriptorsGiven, TheOnesOpenToWriteWhereverTheyStand) {
  // In a child, so that the numbers are free and the descriptors go with it.
  const ChildResult listed = RunInChild([] {
    const int rw = open("/dev/null", O_RDWR), ro = open("/dev/null", O_RDONLY);
    const int wo = open("/dev/null", O_WRONLY), path = open("/dev/null", O_PATH);
    if (rw < 0 || ro < 0 || wo < 0 || path < 0) _exit(1);
    // A gap below each, and one high in the table.
    if (dup2(wo, 300) < 0 || dup2(ro, 301) < 0 || dup2(path, 302) < 0 || dup2(rw, 303) < 0 ||
        dup2(wo, 1000) < 0) {
      _exit(1);
    }
    const std::vector<int> ours = {300, 301, 302, 303, 1000};
    std::string seen = "listed: " + GivenAmong(ours);
    // Without /proc, in a mount namespace of the child's own.
    if (unshare(CLONE_NEWNS) == 0 &&
        mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0 &&
        umount2("/proc", MNT_DETACH) == 0 && access("/proc/self/fd", F_OK) != 0) {
      seen += "; polled: " + GivenAmong(ours);
    }
    (void)!write(STDOUT_FILENO, seen.data(), seen.size());
  });
  ASSERT_TRUE(listed.exited);
  ASSERT_EQ(listed.exit_code, 0);
  // Where the child could not take /proc away (no root's power to mount),
  // the listing alone is seen.
  const std::string listing = "listed: 300 303 1000";
  EXPECT_TRUE(listed.out == listing || listed.out == listing + "; polled: 300 303 1000")
      << listed.out;
}

}  // namespace
}  // namespace tochki::test
