// SPDX-License-Identifier: GPL-3.0-or-later
// The macOS-style link over libusb-1.0 against an emulated unit. Runs under
// umockdev-wrapper.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "tests/support/usb/ScriptedUnit.h"
#include "tests/support/usb/UsbTestbed.h"
#include "updater_mac/link/LibusbUsbAccess.h"
#include "updater_mac/link/MacBulkLink.h"

namespace corvantide {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using testkit::EmulatedDeviceLayout;
using testkit::ScriptedUnit;
using testkit::sessionPacket;
using testkit::UsbTestbed;

// Each test is skipped when UsbTestbed::available() returns false.
class MacLinkUsbTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!UsbTestbed::available()) GTEST_SKIP() << "needs umockdev-wrapper";
  }
  // With 64-byte packets, the 522-byte data packet below is sent as nine pieces.
  static EmulatedDeviceLayout unitLayout() {
    EmulatedDeviceLayout layout;
    layout.productId = 0x8F10;
    layout.maxPacketSize = 64;
    return layout;
  }
  // Returns only the delivered bytes, so it can be compared with a whole expected packet.
  std::vector<uint8_t> read(MacBulkLink& link) {
    uint8_t buffer[512];
    int delivered = -1;
    EXPECT_EQ(link.read(buffer, 512, delivered), kLinkDone);
    return {buffer, buffer + delivered};
  }

  UsbTestbed testbed;
  ScriptedUnit unit;
  std::vector<std::string> printed;
};

TEST_F(MacLinkUsbTest, CountsOpensAndCarriesPacketsInPieces) {
  auto& device = testbed.addDevice(unitLayout(), testkit::modelOf(unit));
  LibusbUsbAccess access;
  USBDevice usb(access, [this](const std::string& text) { printed.push_back(text); }, {200, 40});
  MacBulkLink link(usb);

  EXPECT_EQ(usb.countUnits(), 1);
  EXPECT_THAT(printed, ElementsAre("Found usb device (vendor a67, product 8f10), location id 01100000\n",
                                   "Found 1 devices\n"));
  ASSERT_TRUE(link.open());

  // A reply shorter than a packet ends the read after one piece.
  const auto probe = sessionPacket(3, 0, "bye");
  EXPECT_EQ(link.write(probe.data(), int(probe.size())), kLinkDone);
  EXPECT_EQ(read(link), sessionPacket(3, 0, "bye"));
  const auto hello = sessionPacket(0, 1, "hello");
  EXPECT_EQ(link.write(hello.data(), int(hello.size())), kLinkDone);
  EXPECT_EQ(read(link), sessionPacket(0, 0, "hello"));

  const auto data = sessionPacket(1, 2, std::string(512, 'd'));
  ASSERT_EQ(data.size(), 522u);
  EXPECT_EQ(link.write(data.data(), int(data.size())), kLinkDone);
  // outTransfers also holds the two earlier packets, so the data pieces start at index 2. 522 =
  // 8×64 + 10 gives nine pieces.
  const auto pieces = device.outTransfers();
  ASSERT_EQ(pieces.size(), 2u + 9u);
  std::vector<uint8_t> joined;
  for (size_t i = 2; i < pieces.size(); ++i) {
    EXPECT_EQ(pieces[i].size(), i + 1 < pieces.size() ? 64u : 10u);
    joined.insert(joined.end(), pieces[i].begin(), pieces[i].end());
  }
  EXPECT_EQ(joined, data);

  link.close();
  EXPECT_THAT(usb.registry(), IsEmpty());
  // Two counts (one of them inside the open), then the open unit. The link
  // never sets a configuration.
  EXPECT_THAT(device.events(),
              ElementsAre("claim 0", "release 0", "claim 0", "release 0", "claim 0", "release 0"));
}

// The first unit is claimed and released during the count inside open, and is then claimed again
// and kept. The second unit is never claimed.
TEST_F(MacLinkUsbTest, OfTwoUnitsUnderOneProductIdTheFirstPortIsUsed) {
  ScriptedUnit second;
  auto& first = testbed.addDevice(unitLayout(), testkit::modelOf(unit));
  auto& other = testbed.addDevice(unitLayout(), testkit::modelOf(second));
  LibusbUsbAccess access;
  USBDevice usb(access, [this](const std::string& text) { printed.push_back(text); }, {200, 40});
  ASSERT_TRUE(usb.open());
  EXPECT_EQ(usb.registry().at(0)->locationId, 0x01100000u);
  EXPECT_THAT(first.events(), ElementsAre("claim 0", "release 0", "claim 0"));
  EXPECT_THAT(other.events(), IsEmpty());
}

}  // namespace
}  // namespace corvantide
