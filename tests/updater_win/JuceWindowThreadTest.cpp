// SPDX-License-Identifier: GPL-3.0-or-later
// The window's thread as a JUCE window runs it: the logic's wake-up triggers
// an AsyncUpdater whose handler drains the window's queue on the message
// thread, so every call of the worker (progress, counter, buttons, the
// result, a link's box that the worker waits for) arrives there without a
// polling timer, and the worker never waits for a message loop that is not
// running for it.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <juce_events/juce_events.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <functional>

#include "sim/update/SimulatedLink.h"
#include "tests/engine/job/JobFixture.h"
#include "tests/support/UpdatePackageFile.h"
#include "tests/updater_win/RecordingView.h"

namespace corvantide::testkit {
namespace {

namespace fs = std::filesystem;
using ::testing::ElementsAre;

class QueueDrainer : public juce::AsyncUpdater {
 public:
  explicit QueueDrainer(std::function<void()> drain) : drain_(std::move(drain)) {}
  ~QueueDrainer() override { cancelPendingUpdate(); }
  void handleAsyncUpdate() override { drain_(); }

 private:
  std::function<void()> drain_;
};

// Before its second write the link shows a box, from the worker's thread.
class BoxOnSecondWrite : public sim::SimulatedLink {
 public:
  BoxOnSecondWrite(sim::UpdateModeUnit& unit, Alert alert)
      : sim::SimulatedLink(unit), alert_(std::move(alert)) {}
  int write(const uint8_t* data, int count) override {
    if (++writes_ == 2) alert_("USB device not found!");
    return sim::SimulatedLink::write(data, count);
  }

 private:
  Alert alert_;
  int writes_ = 0;
};

TEST(JuceWindowThread, TheWorkersCallsReachTheMessageThreadThroughAnAsyncUpdater) {
  const juce::ScopedJuceInitialiser_GUI juce;
  SessionState::instance().reset();
  const fs::path path = fs::temp_directory_path() / ("juce_window_" + std::to_string(::getpid()) + ".dat");
  testkit::writePackage(path, 0, {{"R8 code", testkit::Pattern(3000)}, {"R8 patch", testkit::Pattern(600)}});

  sim::UpdateModeUnit unit;
  RecordingView view;  // made on the message thread
  QueueDrainer* drainer = nullptr;
  UpdateWindowLogic::Services services;
  services.makeLinks = [&unit](Alert alert) {
    return [&unit, alert] {
      std::vector<std::unique_ptr<BulkLink>> links;
      links.push_back(std::make_unique<BoxOnSecondWrite>(unit, alert));
      return links;
    };
  };
  services.wakeWindow = [&drainer] { drainer->triggerAsyncUpdate(); };
  UpdateWindowLogic window(view, services);
  QueueDrainer drain([&window] { window.mainThread().drain(); });
  drainer = &drain;

  window.initialise();
  view.dialogAnswers.next.push_back(path.string());
  ASSERT_TRUE(window.onSelectFile());
  ASSERT_TRUE(window.onStartUpdate());
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while ((window.updateRunning() || !window.results().finished) &&
         std::chrono::steady_clock::now() < deadline)
    juce::MessageManager::getInstance()->runDispatchLoopUntil(5);

  EXPECT_TRUE(window.results().finished);
  // The package names no edition: the warning first, answered Continue.
  EXPECT_THAT(view.boxes,
              ElementsAre(Box{NoEditionWarning(), true, true}, Box{"USB device not found!", false, false},
                          Box{"Update finished. Please reboot the Corvantide.", false, false}));
  EXPECT_THAT(view.counters, ElementsAre("1/2", "2/2"));
  EXPECT_THAT(view.buttonEvents,
              ElementsAre("start off", "start on", "select off", "start off", "select on", "start on"));
  fs::remove(path);
}

}  // namespace
}  // namespace corvantide::testkit
