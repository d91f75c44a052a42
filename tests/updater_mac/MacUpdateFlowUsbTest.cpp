// SPDX-License-Identifier: GPL-3.0-or-later
// The macOS-style window over its USB link through the real libusb-1.0,
// against an emulated unit (umockdev) whose pipes lead into the simulated
// instrument. Runs under umockdev-wrapper.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <mutex>

#include "tests/engine/job/JobFixture.h"
#include "tests/support/UpdatePackageFile.h"
#include "tests/support/usb/UsbTestbed.h"
#include "tests/updater_mac/RecordingMacView.h"
#include "updater_mac/link/LibusbUsbAccess.h"
#include "updater_mac/link/MacBulkLink.h"

namespace corvantide::testkit {
namespace {

namespace fs = std::filesystem;
using ::testing::Contains;
using ::testing::ElementsAre;
using testkit::Bytes;
using testkit::Pattern;

TEST(MacUpdateFlowUsb, WholeComponentsThroughTheMacLinkLandInTheUnitsFlash) {
  // Without umockdev-wrapper libusb finds no emulated unit, so the test is skipped rather than
  // failed.
  if (!testkit::UsbTestbed::available()) GTEST_SKIP() << "needs umockdev-wrapper";
  // Clears the shared session singleton so state left by an earlier test cannot change this run.
  SessionState::instance().reset();
  testkit::UsbTestbed testbed;
  sim::UpdateModeUnit unit;
  // umockdev answers the transfers on its own thread.
  std::mutex unitMutex;
  testkit::EmulatedDeviceLayout layout;
  layout.productId = 0x8F10;
  layout.maxPacketSize = 512;
  // The model goes in behind unitMutex, so umockdev's thread and the checks at the end never touch
  // the unit at once.
  testbed.addDevice(layout, testkit::lockedModelOf(unit, unitMutex));

  const Bytes code = Pattern(60000, 1);
  const Bytes sub = Pattern(81, 2);
  // The process id keeps concurrent test processes from sharing one package file.
  const fs::path path = fs::temp_directory_path() / ("mac_window_usb_" + std::to_string(::getpid()) + ".dat");
  testkit::writePackage(path, 1, {{"R8 code", code}, {"stm32 code", sub}});

  LibusbUsbAccess access;
  std::vector<std::string> printed;
  USBDevice usb(access, [&printed](const std::string& text) { printed.push_back(text); }, {2000, 200});
  RecordingMacView view;
  {
    MacUpdateFlow::Services services;
    services.links = makeMacLinks(usb);
    services.countUnits = [&usb] { return usb.countUnits(); };
    MacUpdateFlow window(view, services);
    window.Launch();
    // Queued before OpenDat because the open panel answers from this queue at once; an empty queue
    // would answer with no path.
    view.panelAnswers.next.push_back(path.string());
    ASSERT_TRUE(window.OpenDat());
    EXPECT_THAT(printed, ElementsAre("Found usb device (vendor a67, product 8f10), location id 01100000\n",
                                     "Found 1 devices\n"));
    ASSERT_TRUE(window.UpdateDevice());
    EXPECT_EQ(window.results().start, MacUpdateFlow::StartOutcome::Started);
    // Drains the window's queue on this thread, where the view's calls are checked to arrive.
    window.runUntilIdle();
    EXPECT_THAT(view.alerts, ElementsAre(kFinished));
    EXPECT_THAT(view.display, Contains("label 2/2"));
  }
  fs::remove(path);
  // Destroying the window at the end of the block must have closed the device and emptied its
  // registry.
  EXPECT_FALSE(usb.isOpen());
  EXPECT_TRUE(usb.registry().empty());

  // Held for the reads below, since umockdev's thread may still use the model.
  const std::lock_guard lock(unitMutex);
  EXPECT_EQ(unit.flash(sim::FlashChip::Main).read(0x40020000, code.size()), code);
  EXPECT_EQ(unit.flash(sim::FlashChip::SubBoard).read(0x08010000, sub.size()), sub);
  // The unit must count exactly 120 + 2 data packets, and none may fail its checksum.
  EXPECT_EQ(unit.counters().dataPackets, 120 + 2);
  EXPECT_EQ(unit.counters().badChecksums, 0);
}

}  // namespace
}  // namespace corvantide::testkit
