// SPDX-License-Identifier: GPL-3.0-or-later
// The update job over the real libusb-1.0: Cbulksub against an emulated USB
// device (umockdev) whose pipes lead into the simulated unit. Runs under
// umockdev-wrapper.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <mutex>

#include "engine/UpdateJob.h"
#include "engine/links/Cbulksub.h"
#include "package/ComponentTable.h"
#include "tests/engine/job/JobFixture.h"
#include "tests/support/usb/UsbTestbed.h"

namespace corvantide::testkit {
namespace {

using ::testing::ElementsAre;

TEST(CbulksubJob, WholeComponentsThroughLibusbLandInTheUnitsFlash) {
  if (!testkit::UsbTestbed::available()) GTEST_SKIP() << "needs umockdev-wrapper";
  SessionState::instance().reset();
  testkit::UsbTestbed testbed;
  sim::UpdateModeUnit unit;
  // umockdev answers the transfers on its own thread.
  std::mutex unitMutex;
  testbed.addDevice({}, testkit::lockedModelOf(unit, unitMutex));
  std::vector<std::string> alerts;
  UpdateEngine engine([&alerts] {
    std::vector<std::unique_ptr<BulkLink>> links;
    links.push_back(
        std::make_unique<Cbulksub>([&alerts](const std::string& text) { alerts.push_back(text); }));
    return links;
  });

  Recorder recorder;
  const Bytes code = Pattern(60000, 1);
  const Bytes sub = Pattern(81, 2);
  ASSERT_EQ(BurnComponent(engine, 0x40020000, code.data(), static_cast<int32_t>(code.size()), recorder.sink(),
                          kTargetMainBoard),
            0);
  EXPECT_STREQ(engine.linkKind(), "none");  // the farewell closed it
  ASSERT_EQ(BurnComponent(engine, 0x08010000, sub.data(), 81, recorder.sink(), kTargetStm32Sub), 0);
  EXPECT_THAT(recorder.texts(MSG_ERROR), ElementsAre());
  EXPECT_THAT(alerts, ElementsAre());

  const std::lock_guard lock(unitMutex);
  EXPECT_EQ(unit.flash(sim::FlashChip::Main).read(0x40020000, code.size()), code);
  EXPECT_EQ(unit.flash(sim::FlashChip::SubBoard).read(0x08010000, sub.size()), sub);
  EXPECT_EQ(unit.counters().dataPackets, 120 + 2);
  EXPECT_EQ(unit.counters().badChecksums, 0);
}

}  // namespace
}  // namespace corvantide::testkit
