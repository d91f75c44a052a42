// SPDX-License-Identifier: GPL-3.0-or-later
// The find box's worker and the copies tooltip scan the name index off the
// message thread: answers to the latest question only, and a window that
// closes during a cold scan does not wait for it to end.
#include <gtest/gtest.h>
#include <juce_events/juce_events.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

#include "files/PathNames.h"
#include "manager/data/BankArchive.h"
#include "manager/data/NameIndex.h"
#include "manager/gui/FindWorker.h"
#include "manager/gui/SlotCopiesTip.h"
#include "tests/manager/data/TestPatches.h"

namespace corvantide::testkit {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

class Scans : public ::testing::Test {
 protected:
  fs::path root() const { return pathFromText(scratch.path("Patch")); }
  fs::path indexFile() const { return pathFromText(scratch.path("state/name-index")); }
  void write(const std::string& relative, const std::vector<std::string>& names) {
    // The same name, the same sound.
    CorvaDat bank;
    for (size_t i = 0; i < names.size(); ++i) {
      const auto patch = makePatch(names[i], 64, static_cast<uint8_t>(std::hash<std::string>{}(names[i])));
      bank.setPatch(static_cast<int>(i), patch.data(), 64);
    }
    fs::create_directories((root() / relative).parent_path());
    ASSERT_TRUE(writeSingleBankFile(bank, textOf(root() / relative)));
  }
  // Enough banks that a cold scan takes a while: `count` copies of one.
  void writeMany(int count) {
    write("0/bank0.corva", {"Filler", "Bass", "Lead", "Keys"});
    for (int b = 1; b < count; ++b) {
      const auto copy = root() / std::to_string(b / 100) / ("bank" + std::to_string(b) + ".corva");
      fs::create_directories(copy.parent_path());
      fs::copy_file(root() / "0/bank0.corva", copy);
    }
  }
  static bool waitFor(const std::function<bool()>& done) {
    const auto end = Clock::now() + std::chrono::seconds(20);
    while (!done() && Clock::now() < end) std::this_thread::sleep_for(std::chrono::milliseconds(2));
    return done();
  }
  static double msSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
  }

  juce::ScopedJuceInitialiser_GUI juce_;
  ScratchFolder scratch;
  std::mutex mutex;
  std::vector<FindWorker::Answer> answers;
  std::function<void(FindWorker::Answer)> keep = [this](FindWorker::Answer answer) {
    const std::lock_guard<std::mutex> lock(mutex);
    answers.push_back(std::move(answer));
  };
};

TEST_F(Scans, TheWorkerAnswersAfterTheScanAndOnlyTheNewestWaitingText) {
  writeMany(300);
  write("a.corva", {"Warm Pad", "Bass", "Warm Pad"});
  write("User/b.corva", {"Pad Two", "Bass"});
  FindWorker worker(indexFile(), root(), keep);
  worker.rescan({textOf(root() / "a.corva"), 0, {}});
  // Asked while the (cold) scan runs: only the last of the three is searched.
  worker.ask("bass");
  worker.ask("pad");
  const int last = worker.ask(FindWorker::kSameSoundText);
  ASSERT_TRUE(waitFor([&] { return !worker.isBusy(); }));
  {
    const std::lock_guard<std::mutex> lock(mutex);
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_EQ(answers[0].question, last);
    ASSERT_EQ(answers[0].slots.size(), 1u) << "the copy of slot 1 of a.corva";
    EXPECT_EQ(answers[0].slots[0].slot, 2);
  }

  // A bank written since is found after the next rescan.
  write("c.corva", {"Bass Pad"});
  worker.rescan({});
  const int pads = worker.ask("pad");
  ASSERT_TRUE(waitFor([&] { return !worker.isBusy(); }));
  const std::lock_guard<std::mutex> lock(mutex);
  ASSERT_EQ(answers.size(), 2u);
  EXPECT_EQ(answers[1].question, pads);
  EXPECT_EQ(answers[1].slots.size(), 4u);
}

// Closing the window ends the worker and the tooltip's counter; each stops a
// cold scan at its next file instead of reading every bank first.
TEST_F(Scans, EndingDuringAColdScanStopsItEarly) {
  writeMany(1000);
  NameIndex({}).scan(root());  // the files in the system's cache, as for the scans below
  auto start = Clock::now();
  NameIndex({}).scan(root());
  const double wholeMs = msSince(start);

  const std::vector<std::pair<const char*, std::function<std::shared_ptr<void>()>>> scanners = {
      {"find box",
       [&]() -> std::shared_ptr<void> {
         auto worker = std::make_shared<FindWorker>(indexFile(), root(), keep);
         worker->rescan({});
         return worker;
       }},
      {"copies tooltip", [&]() -> std::shared_ptr<void> {
         auto tip = std::make_shared<SlotCopiesTip>(BankDatManager::getInstance(), indexFile(), root());
         tip->tipFor(textOf(root() / "0/bank0.corva"), 0);
         return tip;
       }}};
  for (const auto& [label, startScan] : scanners) {
    SCOPED_TRACE(label);
    auto scanner = startScan();
    std::this_thread::sleep_for(std::chrono::duration<double, std::milli>(wholeMs / 10));
    start = Clock::now();
    scanner.reset();
    const double endMs = msSince(start);
    EXPECT_LT(endMs, wholeMs / 3) << "a whole cold scan took " << wholeMs << " ms";
    EXPECT_FALSE(fs::exists(indexFile())) << "a stopped scan writes no index";
  }
}

}  // namespace
}  // namespace corvantide::testkit
