// SPDX-License-Identifier: GPL-3.0-or-later
// Cbulksub through the real libusb-1.0 against an emulated unit. Runs under
// umockdev-wrapper.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/links/Cbulksub.h"
#include "tests/support/usb/ScriptedUnit.h"
#include "tests/support/usb/UsbTestbed.h"

namespace corvantide {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using testkit::EmulatedUsbDevice;
using testkit::ScriptedUnit;
using testkit::sessionPacket;
using testkit::UsbTestbed;

// Short limits: libusb's own clock runs these time-outs.
constexpr CbulksubTiming kTiming{200, 40, 40};
// The 64-byte block that recovery sends out after clearing a halt. The tests compare the out
// transfers against it.
const std::vector<uint8_t> kRecoveryBlock(64, 0x88);

// SetUp skips the test outside umockdev-wrapper. The link is built with the short timing and
// collects its alerts into alerts.
class CbulksubUsbTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!UsbTestbed::available()) GTEST_SKIP() << "needs umockdev-wrapper";
  }
  // Adds an emulated device with a default description ({}) driven by the scripted unit. The
  // returned reference is used to inspect the device's events and out transfers.
  EmulatedUsbDevice& addUnit(ScriptedUnit& u) { return testbed.addDevice({}, testkit::modelOf(u)); }
  int write(const std::vector<uint8_t>& packet) { return link.write(packet.data(), int(packet.size())); }
  // Checks the result code and returns only the first delivered bytes, so an empty vector means
  // nothing arrived.
  std::vector<uint8_t> read(int expectedResult) {
    uint8_t buffer[512];
    int delivered = -1;
    EXPECT_EQ(link.read(buffer, 512, delivered), expectedResult);
    return {buffer, buffer + delivered};
  }

  UsbTestbed testbed;
  ScriptedUnit unit;
  std::vector<std::string> alerts;
  Cbulksub link{[this](const std::string& text) { alerts.push_back(text); }, kTiming};
};

// The events show that the second open releases interface 0 and sets configuration 1 again before
// it claims. close releases interface 0 as well.
TEST_F(CbulksubUsbTest, OpenSetsConfigurationOneAndClaimsInterfaceZero) {
  auto& device = addUnit(unit);
  ASSERT_TRUE(link.open());
  EXPECT_TRUE(link.isOpen());
  // An open while the handle is still held lets go of it before claiming again.
  ASSERT_TRUE(link.open());
  link.close();
  EXPECT_FALSE(link.isOpen());
  EXPECT_THAT(device.events(), ElementsAre("set-configuration 1", "claim 0", "release 0",
                                           "set-configuration 1", "claim 0", "release 0"));
}

// The probe is a bye with sequence 0, and each reply comes back with sequence 0. The three-letter
// payload gives a 13-byte packet. All three requests reach the OUT pipe in order, and no alerts
// are raised.
TEST_F(CbulksubUsbTest, ProbeHelloByeSession) {
  auto& device = addUnit(unit);
  ASSERT_TRUE(link.open());
  const auto probe = sessionPacket(3, 0, "bye");
  const auto hello = sessionPacket(0, 1, "hello");
  const auto bye = sessionPacket(3, 2, "bye");

  EXPECT_EQ(write(probe), kLinkDone);
  EXPECT_EQ(read(kLinkDone), sessionPacket(3, 0, "bye"));
  EXPECT_EQ(write(hello), kLinkDone);
  EXPECT_EQ(read(kLinkDone), sessionPacket(0, 0, "hello"));
  EXPECT_EQ(write(bye), kLinkDone);
  EXPECT_EQ(read(kLinkDone), sessionPacket(3, 0, "bye"));
  link.close();

  EXPECT_THAT(device.outTransfers(), ElementsAre(probe, hello, bye));
  EXPECT_EQ(probe.size(), 13u);
  EXPECT_THAT(alerts, IsEmpty());
}

// The unit never answers, so the read times out rather than stalling. Only a discard of 0x81
// follows, and no recovery block is sent out.
TEST_F(CbulksubUsbTest, ReadTimeOutFailsWithoutRecovery) {
  auto& device = addUnit(unit);
  ASSERT_TRUE(link.open());
  EXPECT_THAT(read(kLinkFailed), IsEmpty());
  EXPECT_THAT(device.events(), ElementsAre("set-configuration 1", "claim 0", "discard 0x81"));
  EXPECT_THAT(device.outTransfers(), IsEmpty());
}

// A halted IN endpoint makes the read fail. The link then clears the halt, tries two discarding
// reads, and sends the recovery block. After that, a normal hello exchange succeeds.
TEST_F(CbulksubUsbTest, StalledReadClearsTheHaltAndFlushesBothWays) {
  auto& device = addUnit(unit);
  ASSERT_TRUE(link.open());
  device.halt(0x81);
  EXPECT_THAT(read(kLinkFailed), IsEmpty());
  // Both drop reads find nothing and time out.
  EXPECT_THAT(device.events(), ElementsAre("set-configuration 1", "claim 0", "clear-halt 0x81",
                                           "discard 0x81", "discard 0x81"));
  EXPECT_THAT(device.outTransfers(), ElementsAre(kRecoveryBlock));

  // The pipe works again afterwards.
  EXPECT_EQ(write(sessionPacket(0, 1, "hello")), kLinkDone);
  EXPECT_EQ(read(kLinkDone), sessionPacket(0, 0, "hello"));
}

// A halted OUT endpoint makes the first write fail. The link prints the libusb error to stdout,
// clears the halt, sends the recovery block, and retries, so the write still reports kLinkDone.
TEST_F(CbulksubUsbTest, FailedWriteClearsTheHaltSendsTheBlockAndTriesAgain) {
  auto& device = addUnit(unit);
  ASSERT_TRUE(link.open());
  device.halt(0x02);
  const auto hello = sessionPacket(0, 1, "hello");
  ::testing::internal::CaptureStdout();
  EXPECT_EQ(write(hello), kLinkDone);
  EXPECT_EQ(::testing::internal::GetCapturedStdout(), "error writing:\nPipe error\n");
  EXPECT_THAT(device.events(), ElementsAre("set-configuration 1", "claim 0", "clear-halt 0x02"));
  EXPECT_THAT(device.outTransfers(), ElementsAre(kRecoveryBlock, hello));
}

// Once the unit is unplugged, every try prints one error. Searching again from at + 1 counts each
// occurrence, and the total is the first try plus kWriteRetries.
TEST_F(CbulksubUsbTest, WriteGivesUpAfterItsRetriesWhenTheUnitIsGone) {
  addUnit(unit);
  ASSERT_TRUE(link.open());
  unit.unplugged = true;
  ::testing::internal::CaptureStdout();
  EXPECT_EQ(write(sessionPacket(0, 1, "hello")), kLinkFailed);
  const std::string printed = ::testing::internal::GetCapturedStdout();
  size_t failures = 0;
  for (size_t at = printed.find("error writing:\n"); at != std::string::npos;
       at = printed.find("error writing:\n", at + 1))
    ++failures;
  EXPECT_EQ(failures, size_t(Cbulksub::kWriteRetries + 1));
}

// When the first device refuses the claim, open fails without falling back to the second device.
// The second device is never touched, even after the first one opens later.
TEST_F(CbulksubUsbTest, OnlyTheFirstOfTwoUnitsIsTried) {
  ScriptedUnit second;
  auto& first = addUnit(unit);
  auto& other = addUnit(second);
  first.refuseClaim(true);
  EXPECT_FALSE(link.open());
  EXPECT_THAT(first.events(), ElementsAre("set-configuration 1", "claim 0"));
  EXPECT_THAT(other.events(), IsEmpty());

  first.refuseClaim(false);
  ASSERT_TRUE(link.open());
  EXPECT_EQ(write(sessionPacket(0, 1, "hello")), kLinkDone);
  EXPECT_EQ(first.outTransfers().size(), 1u);
  EXPECT_THAT(other.events(), IsEmpty());
}

// With no device, open fails. write then returns kLinkNoDevice and prints nothing, while read
// returns kLinkNoDevice and raises one alert.
TEST_F(CbulksubUsbTest, WithoutUnitWriteGivesNothingSilentlyAndReadAlerts) {
  EXPECT_FALSE(link.open());
  ::testing::internal::CaptureStdout();
  EXPECT_EQ(write(sessionPacket(0, 1, "hello")), kLinkNoDevice);
  EXPECT_EQ(::testing::internal::GetCapturedStdout(), "");
  EXPECT_THAT(alerts, IsEmpty());
  EXPECT_THAT(read(kLinkNoDevice), IsEmpty());
  EXPECT_THAT(alerts, ElementsAre("Failed to open USB device."));
}

}  // namespace
}  // namespace corvantide
