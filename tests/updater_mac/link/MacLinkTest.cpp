// SPDX-License-Identifier: GPL-3.0-or-later
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>

#include "tests/updater_mac/link/FakeUsbAccess.h"
#include "updater_mac/link/MacBulkLink.h"
#include "updater_mac/link/USBDevice.h"

namespace corvantide {
namespace {

using ::testing::Each;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using testkit::bulkPipe;
using testkit::FakeUsbAccess;

// A general failure status the tests plant in knobs; the expected messages print it as e00002c0.
constexpr UsbStatus kError = int32_t(0xE00002C0);

// Builds a USBDevice over the scripted layer, with a printer that collects every diagnostic line
// in printed.
class MacLinkTest : public ::testing::Test {
 protected:
  // The returned reference stays valid only until the next addUnit, because push_back may
  // reallocate units.
  FakeUsbAccess::Unit& addUnit(uint32_t product, uint32_t location = 0x14100000) {
    fake.units.push_back({});
    fake.units.back().product = product;
    fake.units.back().location = location;
    return fake.units.back();
  }
  // Nothing the link let go of is still open or alive.
  void expectAllReleased() {
    EXPECT_EQ(fake.openDevices, 0);
    EXPECT_EQ(fake.openInterfaces, 0);
    EXPECT_EQ(fake.liveObjects, 0);
  }

  FakeUsbAccess fake;
  std::vector<std::string> printed;
  // Declared after fake and printed, which members are initialised in declaration order, so both
  // exist before usb is built.
  USBDevice usb{fake, [this](const std::string& text) { printed.push_back(text); }};
};

TEST_F(MacLinkTest, NoUnitCountsZeroAndNothingMovesWithoutPlatformCalls) {
  EXPECT_EQ(usb.countUnits(), 0);
  EXPECT_FALSE(usb.open());
  // The snapshot is taken after open, so the check below covers only write and read.
  const size_t calls = fake.calls.size();
  uint8_t buffer[512] = {};
  EXPECT_FALSE(usb.write(buffer, 13));
  EXPECT_FALSE(usb.read(buffer, 512));
  EXPECT_EQ(fake.calls.size(), calls);
  EXPECT_THAT(printed, IsEmpty());
  expectAllReleased();
}

// calls[0] is the master port opening, so calls[1] is the first match. It asks for product 8e00
// even though the unit is 8f10.
TEST_F(MacLinkTest, OneUnitIsCountedThenOpenedAndASecondOpenCostsNothing) {
  addUnit(0x8F10);
  EXPECT_EQ(usb.countUnits(), 1);
  // Counting alone leaves nothing registered and nothing alive.
  EXPECT_THAT(usb.registry(), IsEmpty());
  expectAllReleased();
  EXPECT_THAT(printed, ElementsAre("Found usb device (vendor a67, product 8f10), location id 14100000\n",
                                   "Found 1 devices\n"));
  // The table is tried in order.
  EXPECT_EQ(fake.calls[1], "match 0a67 8e00");

  ASSERT_TRUE(usb.open());
  EXPECT_TRUE(usb.isOpen());
  ASSERT_EQ(usb.registry().size(), 1u);
  const tag_usbHandle& unit = *usb.registry()[0];
  // The default interface lists its OUT pipe first and its IN pipe second, hence references 1 and
  // 2.
  EXPECT_EQ(unit.outPipeRef, 1);
  EXPECT_EQ(unit.inPipeRef, 2);
  EXPECT_EQ(unit.locationId, 0x14100000u);

  // A second open while already open makes no platform call.
  const size_t calls = fake.calls.size();
  EXPECT_TRUE(usb.open());
  EXPECT_EQ(fake.calls.size(), calls);
}

// Units found under two different product ids make countUnits report 2, and open then fails and
// leaves nothing open.
TEST_F(MacLinkTest, UnitsUnderTwoProductIdsAreCountedTwiceAndNotOpened) {
  addUnit(0x8E00, 0x14100000);
  addUnit(0x8F50, 0x14200000);
  EXPECT_EQ(usb.countUnits(), 2);
  EXPECT_FALSE(usb.open());
  EXPECT_FALSE(usb.isOpen());
  expectAllReleased();
}

TEST_F(MacLinkTest, OfTwoUnitsUnderOneProductIdTheFirstIsUsedAndTheOtherLeftAlone) {
  addUnit(0x8F01, 0x14100000);
  addUnit(0x8F01, 0x14200000);
  EXPECT_EQ(usb.countUnits(), 1);
  ASSERT_TRUE(usb.open());
  EXPECT_EQ(usb.registry().at(0)->locationId, 0x14100000u);
  // The second unit's device is never opened, because the first match is used.
  EXPECT_EQ(std::count(fake.calls.begin(), fake.calls.end(), "open device 1"), 0);
  usb.close();
  expectAllReleased();
}

TEST_F(MacLinkTest, DeviceOfAnotherVendorIsReportedAndSkipped) {
  addUnit(0x8E00).vendor = 0x1234;
  EXPECT_EQ(usb.countUnits(), 0);
  // Ids are printed in decimal here: 0x1234 is 4660 and 0x8E00 is 36352.
  EXPECT_THAT(printed, ElementsAre("Found unwanted device (vendor 4660, product 36352)\n"));
  expectAllReleased();
}

// In the second interface, pipe references run 1 to 6. Pipe 3 is not bulk, and the properties of
// pipe 6 fail. The highest readable bulk pipes are therefore OUT 4 and IN 5, both of 512 bytes,
// even though pipe 6 would offer 1024.
TEST_F(MacLinkTest, InterfaceSetUpSkipsHalfPipesAndTakesTheHighestPipeOfEachDirection) {
  auto& unit = addUnit(0x8F10);
  PipeProperties interruptIn = bulkPipe(kPipeDirectionIn, 8);
  interruptIn.transferType = 3;
  unit.interfaces = {
      {{bulkPipe(kPipeDirectionIn, 64)}, {}},  // no way out: skipped
      {{bulkPipe(kPipeDirectionOut, 64), bulkPipe(kPipeDirectionIn, 64), interruptIn,
        bulkPipe(kPipeDirectionOut, 512), bulkPipe(kPipeDirectionIn, 512), bulkPipe(kPipeDirectionIn, 1024)},
       {6}},  // its properties cannot be read
  };
  ASSERT_TRUE(usb.open());
  const tag_usbHandle& handle = *usb.registry().at(0);
  EXPECT_EQ(handle.outPipeRef, 4);
  EXPECT_EQ(handle.inPipeRef, 5);
  EXPECT_EQ(handle.outMaxPacketSize, 512);
  EXPECT_EQ(handle.inMaxPacketSize, 512);
  EXPECT_THAT(printed, ::testing::Contains("Unable to get properties of pipe 6 (e0004051)\n"));
  // The first interface was opened, closed and released before the second one.
  const auto at = [&](const std::string& call) {
    // Gives the position of the first log entry equal to call.
    return std::find(fake.calls.begin(), fake.calls.end(), call) - fake.calls.begin();
  };
  EXPECT_LT(at("open interface 0/0"), at("close interface 0/0"));
  EXPECT_LT(at("close interface 0/0"), at("release interface 0/0"));
  EXPECT_LT(at("release interface 0/0"), at("open interface 0/1"));
}

TEST_F(MacLinkTest, CloseLetsGoOfTheUnitInterfaceFirst) {
  addUnit(0x8F10);
  usb.close();  // nothing registered, nothing open: no platform call
  EXPECT_THAT(fake.calls, IsEmpty());
  ASSERT_TRUE(usb.open());
  // Cleared so that only the calls made by close are compared.
  fake.calls.clear();
  usb.close();
  EXPECT_FALSE(usb.isOpen());
  EXPECT_THAT(fake.calls, ElementsAre("close interface 0/0", "release interface 0/0", "close device 0",
                                      "release device 0"));
  expectAllReleased();
}

// Counting while a unit is open keeps its registry entry, and writes still go through.
TEST_F(MacLinkTest, CountingWhileOpenKeepsTheOpenUnit) {
  addUnit(0x8F10);
  ASSERT_TRUE(usb.open());
  EXPECT_EQ(usb.countUnits(), 1);
  ASSERT_EQ(usb.registry().size(), 1u);
  uint8_t packet[13] = {};
  EXPECT_TRUE(usb.write(packet, 13));
}

// count bytes are written through pipes of maxPacketSize; pieces lists the expected sizes of the
// transfers.
struct SplitCase {
  int count;
  uint16_t maxPacketSize;
  std::vector<uint32_t> pieces;
  friend void PrintTo(const SplitCase& c, std::ostream* os) {
    *os << c.count << " bytes by " << c.maxPacketSize;
  }
};

class MacLinkSplitTest : public MacLinkTest, public ::testing::WithParamInterface<SplitCase> {
 protected:
  // Gives the single interface an OUT and an IN bulk pipe of the same packet size.
  void openWithPacketSize(uint16_t size) {
    addUnit(0x8F10).interfaces = {
        {{bulkPipe(kPipeDirectionOut, size), bulkPipe(kPipeDirectionIn, size)}, {}}};
    ASSERT_TRUE(usb.open());
  }
};

TEST_P(MacLinkSplitTest, WriteSendsPiecesOfTheMaximumPacketSizeInOrder) {
  openWithPacketSize(GetParam().maxPacketSize);
  std::vector<uint8_t> packet(GetParam().count);
  // Each byte holds i*7 modulo 256, so a reordered piece would change joined.
  for (size_t i = 0; i < packet.size(); ++i) packet[i] = uint8_t(i * 7);
  ASSERT_TRUE(usb.write(packet.data(), GetParam().count));
  std::vector<uint32_t> sizes;
  std::vector<uint8_t> joined;
  for (const auto& piece : fake.written) {
    sizes.push_back(uint32_t(piece.size()));
    joined.insert(joined.end(), piece.begin(), piece.end());
  }
  EXPECT_EQ(sizes, GetParam().pieces);
  EXPECT_EQ(joined, packet);
  EXPECT_THAT(fake.timeouts, Each(5000u));
}

// 522 bytes by 64 gives 8×64 + 10 = nine pieces, and by 512 gives 512 + 10. 13 bytes fit one
// piece, and 512 by 512 is one piece with no empty trailing transfer.
INSTANTIATE_TEST_SUITE_P(Packets, MacLinkSplitTest,
                         ::testing::Values(SplitCase{522, 64, {64, 64, 64, 64, 64, 64, 64, 64, 10}},
                                           SplitCase{522, 512, {512, 10}}, SplitCase{13, 64, {13}},
                                           SplitCase{512, 512, {512}}));

// The first read asks eight times for 64 bytes of the 512 queued. The second gets 64, then 36, and
// that short piece ends the read at 100 bytes. The third asks for 40 once, because 40 fits within
// one packet. The open made no transfers, so every recorded timeout is 500 ms.
TEST_F(MacLinkSplitTest, ReadAsksForNoMoreThanIsMissingAndAShortPacketEndsIt) {
  openWithPacketSize(64);
  uint8_t buffer[512];
  int received = 0;
  fake.reply.assign(512, 0x5A);
  EXPECT_TRUE(usb.read(buffer, 512, &received));
  EXPECT_EQ(received, 512);
  EXPECT_THAT(fake.readsAsked, ElementsAre(64, 64, 64, 64, 64, 64, 64, 64));

  fake.readsAsked.clear();
  fake.reply.assign(100, 0x11);
  EXPECT_TRUE(usb.read(buffer, 512, &received));
  EXPECT_EQ(received, 100);
  EXPECT_THAT(fake.readsAsked, ElementsAre(64, 64));

  fake.readsAsked.clear();
  fake.reply.assign(13, 0x22);
  EXPECT_TRUE(usb.read(buffer, 40, &received));  // fits one packet: one read
  EXPECT_EQ(received, 13);
  EXPECT_THAT(fake.readsAsked, ElementsAre(40));
  EXPECT_THAT(fake.timeouts, Each(500u));
}

TEST_F(MacLinkSplitTest, ReadOfOnePacketIsOnePipeRead) {
  openWithPacketSize(512);
  uint8_t buffer[512];
  int received = 0;
  fake.reply.assign(15, 0x33);
  EXPECT_TRUE(usb.read(buffer, 512, &received));
  EXPECT_EQ(received, 15);
  // With 512-byte packets, one pipe read asked for 512 returns the 15 queued bytes.
  EXPECT_THAT(fake.readsAsked, ElementsAre(512));
}

TEST_F(MacLinkSplitTest, TimedOutTransfersFailTheReadOrWrite) {
  openWithPacketSize(64);
  uint8_t buffer[512] = {};
  int received = -1;
  fake.reply.assign(64, 0x44);  // one packet, then silence
  // The first piece returns 64 bytes and the second times out. The read fails but still reports
  // the 64 bytes delivered.
  EXPECT_FALSE(usb.read(buffer, 512, &received));
  EXPECT_EQ(received, 64);
  EXPECT_THAT(printed, ::testing::Contains("transferData: Readsync Failed, err = e0004051\n"));
  EXPECT_FALSE(usb.read(buffer, 64, &received));  // one-packet read: no diagnostic of its own
  EXPECT_EQ(std::count(printed.begin(), printed.end(), "transferData: Readsync Failed, err = e0004051\n"), 1);

  fake.writeStatus = FakeUsbAccess::kTimeout;
  EXPECT_FALSE(usb.write(buffer, 522));
  // The layer records nothing for a failing write, so written stays empty.
  EXPECT_EQ(fake.written.size(), 0u);
  EXPECT_TRUE(usb.isOpen());  // the link stays marked open until closed
}

// Every platform step that can fail: what it prints, and whether the unit
// still counts. Whatever happens, nothing is left open or unreleased.
struct FindFailureCase {
  // Used both as the printed case description and as the test name suffix.
  std::string name;
  // Runs after addUnit, so units[0] and its first interface exist.
  std::function<void(FakeUsbAccess&)> breakIt;
  // The last diagnostic line expected once counting ends.
  std::string lastPrinted;
  // What countUnits must return despite the failure.
  int count;
  friend void PrintTo(const FindFailureCase& c, std::ostream* os) { *os << c.name; }
};

class MacLinkFindTest : public MacLinkTest, public ::testing::WithParamInterface<FindFailureCase> {};

TEST_P(MacLinkFindTest, FailureIsPrintedAndEverythingReleased) {
  addUnit(0x8F10);
  GetParam().breakIt(fake);
  EXPECT_EQ(usb.countUnits(), GetParam().count);
  ASSERT_FALSE(printed.empty());
  EXPECT_EQ(printed.back(), GetParam().lastPrinted);
  expectAllReleased();
}

// Wraps a change to the first unit; interfaceOf below does the same for that unit's first
// interface.
auto unitOf(std::function<void(FakeUsbAccess::Unit&)> f) {
  return [f](FakeUsbAccess& fake) { f(fake.units[0]); };
}
auto interfaceOf(std::function<void(FakeUsbAccess::Interface&)> f) {
  return [f](FakeUsbAccess& fake) { f(fake.units[0].interfaces[0]); };
}

// Every step except LocationId stops the unit from counting. A failed location still ends with
// "Found 1 devices".
INSTANTIATE_TEST_SUITE_P(
    Steps, MacLinkFindTest,
    ::testing::Values(
        FindFailureCase{"MasterPort", [](FakeUsbAccess& f) { f.masterPortStatus = kError; },
                        "Unable to create a master I/O Kit port (e00002c0)\n", 0},
        FindFailureCase{"Dictionary", [](FakeUsbAccess& f) { f.matchingStatus = kUsbNoMatchingDictionary; },
                        "Unable to create a USB matching dictionary (e00002bd)\n", 0},
        FindFailureCase{"DevicePlugIn", unitOf([](auto& u) { u.plugInStatus = kError; }),
                        "Unable to create a plug-in (e00002c0)\n", 0},
        FindFailureCase{"DeviceInterface", unitOf([](auto& u) { u.queryStatus = kError; }),
                        "Unable to create a device interface (e00002c0)\n", 0},
        FindFailureCase{"LocationId", unitOf([](auto& u) { u.locationStatus = kError; }), "Found 1 devices\n",
                        1},
        FindFailureCase{"DeviceOpen", unitOf([](auto& u) { u.openStatus = kError; }),
                        "Unable to open usb device: e00002c0\n", 0},
        FindFailureCase{"Descriptor", unitOf([](auto& u) { u.descriptorStatus = kError; }),
                        "Unable to get configuration descriptor for index 0 (err = e00002c0)\n", 0},
        FindFailureCase{"InterfaceIterator", unitOf([](auto& u) { u.iteratorStatus = kError; }),
                        "Unable to CreateInterfaceIterator e00002c0\n", 0},
        FindFailureCase{"InterfacePlugIn", interfaceOf([](auto& i) { i.plugInStatus = kError; }),
                        "Unable to create a plug-in (e00002c0)\n", 0},
        FindFailureCase{"InterfaceQuery", interfaceOf([](auto& i) { i.queryStatus = kError; }),
                        "Unable to create a interface for the device interface e00002c0\n", 0},
        FindFailureCase{"InterfaceOpen", interfaceOf([](auto& i) { i.openStatus = kError; }),
                        "Unable to open interface for the device interface e00002c0\n", 0},
        FindFailureCase{"Endpoints", interfaceOf([](auto& i) { i.endpointStatus = kError; }),
                        "Unable to get the number of endpoints e00002c0\n", 0}),
    [](const auto& testCase) { return testCase.param.name; });

TEST_F(MacLinkTest, UnitWithoutConfigurationIsClosedQuietly) {
  addUnit(0x8F10).configurations = 0;
  EXPECT_EQ(usb.countUnits(), 0);
  // With zero configurations, the unit is closed after it is found, without printing any message
  // of its own.
  EXPECT_EQ(printed.size(), 1u);  // only the "Found usb device" line
  expectAllReleased();
}

// Before open, write reports kLinkNoDevice. After open, a 15-byte reply reads as kLinkDone. The
// next read finds the reply empty, times out and reports kLinkFailed. makeMacLinks(usb)() yields
// one link for the single unit.
TEST_F(MacLinkTest, AsABulkLinkItReportsResultsOfTheSeam) {
  addUnit(0x8F10);
  MacBulkLink link(usb);
  EXPECT_STREQ(link.kind(), "mac");
  uint8_t buffer[512] = {};
  int delivered = -1;
  EXPECT_EQ(link.write(buffer, 13), kLinkNoDevice);
  ASSERT_TRUE(link.open());
  EXPECT_EQ(link.write(buffer, 13), kLinkDone);
  fake.reply.assign(15, 0x01);
  EXPECT_EQ(link.read(buffer, 512, delivered), kLinkDone);
  EXPECT_EQ(delivered, 15);
  EXPECT_EQ(link.read(buffer, 512, delivered), kLinkFailed);
  link.close();
  EXPECT_FALSE(usb.isOpen());
  EXPECT_EQ(makeMacLinks(usb)().size(), 1u);
}

}  // namespace
}  // namespace corvantide
