// SPDX-License-Identifier: GPL-3.0-or-later
// Windows: the device-change watch hears the system's announcement through
// its hidden top-level window "MyClass", and the check runs 500 ms later on
// the message thread. The announcement is posted here as the system would
// send it.
#include <windows.h>
// The device-change event codes need windows.h first.
#include <dbt.h>
#include <gtest/gtest.h>
#include <juce_events/juce_events.h>

#include "manager/connection/DeviceChangeWatch.h"
#include "tests/manager/connection/FakePorts.h"

namespace corvantide {
namespace {

struct Check {
  int runs = 0;
  juce::uint32 at = 0;
};

class DeviceChangeWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    watch_.start();
    window_ = FindWindowW(L"MyClass", nullptr);
    ASSERT_NE(window_, nullptr);
  }
  // Runs the message loop until the check ran or the time is up.
  void runFor(int ms) {
    const auto until = juce::Time::getMillisecondCounter() + juce::uint32(ms);
    while (check_.runs == 0 && juce::Time::getMillisecondCounter() < until)
      juce::MessageManager::getInstance()->runDispatchLoopUntil(20);
  }

  juce::ScopedJuceInitialiser_GUI juce_;
  testkit::FakePorts ports_;
  Check check_;
  DeviceChangeWatch watch_{ports_, [this] {
                             ++check_.runs;
                             check_.at = juce::Time::getMillisecondCounter();
                           }};
  HWND window_ = nullptr;
};

TEST_F(DeviceChangeWindowTest, TheWindowIsHiddenAndTopLevel) {
  EXPECT_FALSE(IsWindowVisible(window_));
  EXPECT_EQ(GetAncestor(window_, GA_PARENT), GetDesktopWindow());
}

TEST_F(DeviceChangeWindowTest, DeviceNodesChangedRunsTheCheckHalfASecondLater) {
  const juce::uint32 posted = juce::Time::getMillisecondCounter();
  ASSERT_TRUE(PostMessageW(window_, WM_DEVICECHANGE, DBT_DEVNODES_CHANGED, 0));
  runFor(3000);
  ASSERT_EQ(check_.runs, 1);
  EXPECT_GE(check_.at - posted, juce::uint32(DeviceChangeWatch::kCheckDelayMs - 20));
  EXPECT_LT(check_.at - posted, juce::uint32(DeviceChangeWatch::kCheckDelayMs + 1000));
}

TEST_F(DeviceChangeWindowTest, OtherDeviceEventsStartNoCheck) {
  ASSERT_TRUE(PostMessageW(window_, WM_DEVICECHANGE, DBT_CONFIGCHANGED, 0));
  ASSERT_TRUE(PostMessageW(window_, WM_DEVICECHANGE + 1, DBT_DEVNODES_CHANGED, 0));
  runFor(1500);
  EXPECT_EQ(check_.runs, 0);
}

}  // namespace
}  // namespace corvantide
