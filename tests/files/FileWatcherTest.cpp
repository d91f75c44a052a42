// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/FileWatcher.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <thread>

#include "files/FileReplacement.h"

namespace corvantide {
namespace {

namespace fs = std::filesystem;

// The changes seen within a second, the window's promise.
std::vector<fs::path> changesWithinASecond(FileWatcher& watcher) {
  // The deadline comes from the steady clock, so a change to the time of day during the test
  // cannot shorten or stretch the wait.
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(1);
  std::vector<fs::path> seen;
  // Polls every 20 ms and stops at the first report, so a change seen early does not cost the
  // whole second.
  while (std::chrono::steady_clock::now() < end) {
    for (const auto& file : watcher.changed()) seen.push_back(file);
    if (!seen.empty()) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  // Whatever else is still coming for the same change.
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  // A second collection after 50 ms catches late or repeated reports, which then show up as extra
  // entries against the expected single path.
  for (const auto& file : watcher.changed()) seen.push_back(file);
  return seen;
}

TEST(FileWatcher, SeesWatchedFilesWrittenReplacedAndRemovedButNoOthers) {
  const fs::path folder = fs::temp_directory_path() / ("corvantide-watch-" + std::to_string(::getpid()));
  fs::create_directories(folder / "other");
  const auto bank = folder / "bank.corva";
  const auto elsewhere = folder / "other" / "bank.corva";
  std::ofstream(bank) << "one";
  std::ofstream(elsewhere) << "one";

  auto watcher = FileWatcher::create();
  // Two files with the same name in different folders, so a report must name the right one and not
  // just match the file name.
  watcher->watch({bank, elsewhere});
  EXPECT_TRUE(watcher->changed().empty());

  // A new file beside a watched one must not be reported.
  std::ofstream(folder / "unrelated.corva") << "x";
  std::string reason;
  // The watched file is replaced whole rather than written in place, and the watch must still
  // report it.
  ASSERT_TRUE(replaceFileWith(bank, "two", 3, &reason)) << reason;
  EXPECT_EQ(changesWithinASecond(*watcher), std::vector<fs::path>{bank});

  std::ofstream(elsewhere, std::ios::app) << "more";
  EXPECT_EQ(changesWithinASecond(*watcher), std::vector<fs::path>{elsewhere});

  // Watching only one file now drops the other, so removing both reports just this one.
  watcher->watch({elsewhere});
  fs::remove(bank);
  fs::remove(elsewhere);
  EXPECT_EQ(changesWithinASecond(*watcher), std::vector<fs::path>{elsewhere});
  fs::remove_all(folder);
}

}  // namespace
}  // namespace corvantide
