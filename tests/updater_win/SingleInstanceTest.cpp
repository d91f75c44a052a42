// SPDX-License-Identifier: GPL-3.0-or-later
// One copy at a time: a second process sees the lock of the first, and the
// lock goes with the process that held it, however that process ended.
#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "tests/support/RunProgram.h"
#include "updater_win/SingleInstance.h"

namespace corvantide {
namespace {

// A name of this run, so that a real updater on the machine is not disturbed.
std::string LockName() {
  const auto now = std::chrono::steady_clock::now().time_since_epoch().count();
  return std::string(kUpdaterMutexName) + "_test_" + std::to_string(now);
}

int Probe(const std::string& name, const char* mode = nullptr) {
  std::vector<std::string> args{name};
  if (mode) args.emplace_back(mode);
  return testkit::RunProgram(CORVANTIDE_PROBE_EXE, args).status;
}

constexpr int kGotTheLock = 0;
constexpr int kAlreadyRunning = 1;

TEST(SingleInstance, ASecondProcessSeesTheFirstUntilItLetsGo) {
  const std::string name = LockName();
  std::optional<SingleInstance> first(name);
  ASSERT_FALSE(first->alreadyRunning());
  EXPECT_EQ(Probe(name), kAlreadyRunning);
  EXPECT_TRUE(SingleInstance(name).alreadyRunning());  // also a second object of one process

  first.reset();
  EXPECT_EQ(Probe(name), kGotTheLock);
  EXPECT_FALSE(SingleInstance(name).alreadyRunning());
}

TEST(SingleInstance, AProcessThatEndsWithoutLettingGoFreesTheLock) {
  const std::string name = LockName();
  ASSERT_EQ(Probe(name, "die"), kGotTheLock);
  EXPECT_FALSE(SingleInstance(name).alreadyRunning());
}

}  // namespace
}  // namespace corvantide
