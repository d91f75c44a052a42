// SPDX-License-Identifier: GPL-3.0-or-later
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/UsbLinkFailure.h"
#include "engine/links/UsbLinks.h"
#include "engine/links/cnComm.h"
#include "tests/engine/links/FakeDriverInterface.h"

namespace corvantide {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using testkit::FakeDriverInterface;

// Lower-case device path used as a base. addUnit appends a number to it so that each member is
// distinct.
const std::string kUnitPath = R"(\\?\usb#vid_0a67&pid_8e00#5&1a2b#{37538c66-9584-42d3-9632-ebad0a230d13})";

// link() builds cnComm on first use, so members set in a test before that call are seen when the
// list is built. rebuildList refreshes the list after later changes.
class DriverLinkTest : public ::testing::Test {
 protected:
  // The instance text is the upper-case product prefix followed by the path, so every member added
  // here matches.
  void addUnit(const std::string& path) { api.members.push_back({path, "USB\\VID_0A67&PID_8E00\\" + path}); }
  cnComm& link() {
    if (!link_)
      link_ = std::make_unique<cnComm>(usbIf, [this](const std::string& text) { alerts.push_back(text); });
    return *link_;
  }

  FakeDriverInterface api;
  // Declared after api, so api exists when CUsbIF is constructed from it.
  CUsbIF usbIf{api};
  std::vector<std::string> alerts;

 private:
  std::unique_ptr<cnComm> link_;
};

// Matching uses only the upper-cased instance text. path0 matches despite its lower case, path1 is
// another product, and path2 carries the product text only in its path. Names are numbered from 1
// in list order, and memberIndices keeps the original positions 0 and 3.
TEST_F(DriverLinkTest, ListsMembersWhoseUpperCasedInstanceNamesTheProduct) {
  api.members = {
      {"path0", R"(\\?\usb#vid_0a67&pid_8e00#1)"},  // lower case is listed
      {"path1", R"(\\?\USB#VID_0A67&PID_8E01#2)"},  // another product
      {"path2-PID_8E00", "ROOT\\OTHER\\0000"},      // only the instance text counts
      {"path3", R"(\\?\USB#VID_0A67&PID_8E00#3)"},
  };
  EXPECT_THAT(link().names(), ElementsAre("Talvik R4 Sound Tools 1", "Talvik R4 Sound Tools 2"));
  EXPECT_THAT(link().memberIndices(), ElementsAre(0, 3));
}

// With 130 members, the list stops at 126. When member 2 is marked missing, counting ends at that
// gap, so only 0 and 1 remain even though members 3 and up are present.
TEST_F(DriverLinkTest, CountsPresentMembersUpToTheFirstGapAndAtMost126) {
  for (int i = 0; i < 130; ++i) addUnit(kUnitPath + std::to_string(i));
  EXPECT_EQ(link().names().size(), 126u);
  EXPECT_EQ(link().names().back(), "Talvik R4 Sound Tools 126");

  api.missing = {2};
  link().rebuildList();
  EXPECT_THAT(link().memberIndices(), ElementsAre(0, 1));
}

// Device index 0 is the first matching member, "unit-a", which is member 1 overall. Opening it
// opens the device path, then PIPE01, then PIPE00. With two matches, index 2 is out of range, and
// -1 is rejected too.
TEST_F(DriverLinkTest, OpenTakesDeviceIndexZeroAndBothPipes) {
  api.members = {{"other", "USB\\VID_1234&PID_0001"}, {"unit-a", "PID_8E00"}, {"unit-b", "PID_8E00"}};
  ASSERT_TRUE(link().open());
  EXPECT_TRUE(link().isOpen());
  EXPECT_STREQ(link().kind(), "driver");
  EXPECT_THAT(api.opened, ElementsAre("unit-a", "unit-a\\PIPE01", "unit-a\\PIPE00"));
  EXPECT_FALSE(link().openDevice(2));
  EXPECT_FALSE(link().openDevice(-1));
  EXPECT_THAT(alerts, IsEmpty());
}

TEST_F(DriverLinkTest, NoMatchingInterfaceMeansNoOpenAndNoFile) {
  api.members = {{"other", "USB\\VID_1234&PID_0001"}};
  EXPECT_FALSE(link().open());
  EXPECT_THAT(api.opened, IsEmpty());
}

// A case names the one path that fails to open and the alerts expected. A failing device path
// alerts nothing, while a failing pipe alerts with that pipe's name. PrintTo makes failure output
// show the case name.
struct PipeFailureCase {
  std::string name;
  std::string unopenable;
  std::vector<std::string> alerts;
  friend void PrintTo(const PipeFailureCase& c, std::ostream* os) { *os << c.name; }
};

class DriverPipeFailureTest : public DriverLinkTest, public ::testing::WithParamInterface<PipeFailureCase> {};

// An empty openFiles shows that handles opened before the failing one were closed again.
TEST_P(DriverPipeFailureTest, FailedOpenWarnsClosesWhatOpenedAndStaysClosed) {
  addUnit("unit");
  api.unopenable = {GetParam().unopenable};
  EXPECT_FALSE(link().open());
  EXPECT_FALSE(link().isOpen());
  EXPECT_EQ(alerts, GetParam().alerts);
  EXPECT_THAT(api.openFiles, IsEmpty());
}

INSTANTIATE_TEST_SUITE_P(
    Pipes, DriverPipeFailureTest,
    ::testing::Values(PipeFailureCase{"Device", "unit", {}},
                      PipeFailureCase{"WritePipe",
                                      "unit\\PIPE01",
                                      {"Error opening Write device: PIPE01\n\nApplication is "
                                       "aborting.\nReset hardware and try again."}},
                      PipeFailureCase{"ReadPipe",
                                      "unit\\PIPE00",
                                      {"Error opening Read device: PIPE00\n\nApplication is aborting.\nReset "
                                       "hardware and try again."}}),
    [](const auto& testCase) { return testCase.param.name; });

// Each open opens 3 paths, so 6 are recorded in total. Only 3 handles stay live, which means the
// second open closed the first open's handles. close then releases them all.
TEST_F(DriverLinkTest, AnOpenAfterAnUnfinishedSessionClosesTheOldHandlesFirst) {
  addUnit("unit");
  ASSERT_TRUE(link().open());
  ASSERT_TRUE(link().open());
  EXPECT_EQ(api.opened.size(), 6u);
  EXPECT_EQ(api.openFiles.size(), 3u);
  link().close();
  EXPECT_FALSE(link().isOpen());
  EXPECT_THAT(api.openFiles, IsEmpty());
}

// The first write opens the closed link by itself. A 512-byte reply fills the buffer and gives
// kLinkDone. A 13-byte reply gives kLinkShort with 13 delivered. With shortBy at 3, only 10 of 13
// bytes are written, which also gives kLinkShort.
TEST_F(DriverLinkTest, TransfersReportCompleteOrShort) {
  addUnit("unit");
  const uint8_t request[13] = {1, 3, 3, 0, 0, 0, 0, 0, 0x86, 0x38, 'b', 'y', 'e'};
  // A closed link opens itself on the first transfer.
  EXPECT_EQ(link().write(request, 13), kLinkDone);
  EXPECT_EQ(api.written.at(0), std::string(request, request + 13));

  api.reply = std::string(512, 'r');
  uint8_t buffer[512];
  int delivered = -1;
  EXPECT_EQ(link().read(buffer, 512, delivered), kLinkDone);
  EXPECT_EQ(delivered, 512);

  api.reply = "0123456789abc";
  EXPECT_EQ(link().read(buffer, 512, delivered), kLinkShort);
  EXPECT_EQ(delivered, 13);

  api.shortBy = 3;
  EXPECT_EQ(link().write(request, 13), kLinkShort);
}

// When the fake's transfers fail, write raises a UsbLinkFailure with code 2, and read raises one
// with code 1.
TEST_F(DriverLinkTest, FailedTransfersRaiseTheLinkFailureWithItsCode) {
  addUnit("unit");
  ASSERT_TRUE(link().open());
  api.transfersFail = true;
  uint8_t buffer[512] = {};
  int delivered = 0;
  try {
    link().write(buffer, 10);
    FAIL() << "write did not raise";
  } catch (const UsbLinkFailure& failure) {
    EXPECT_EQ(failure.code(), 2);
  }
  try {
    link().read(buffer, 512, delivered);
    FAIL() << "read did not raise";
  } catch (const UsbLinkFailure& failure) {
    EXPECT_EQ(failure.code(), 1);
  }
}

// With no members, write returns kLinkNoDevice without any alert. read returns kLinkNoDevice, sets
// delivered to 0, and raises one alert.
TEST_F(DriverLinkTest, WithoutDeviceWriteGivesNothingSilentlyAndReadSaysNotFound) {
  uint8_t buffer[512] = {};
  int delivered = -1;
  EXPECT_EQ(link().write(buffer, 10), kLinkNoDevice);
  EXPECT_THAT(alerts, IsEmpty());
  EXPECT_EQ(link().read(buffer, 512, delivered), kLinkNoDevice);
  EXPECT_EQ(delivered, 0);
  EXPECT_THAT(alerts, ElementsAre("USB device not found!"));
}

// makeUsbLinks returns a factory, and calling it yields the links in the order they are tried.
// When libusb is built in, its link comes first. The driver link is always last.
TEST(UsbLinksTest, SessionsTryLibusbFirstThenTheDriver) {
  const auto links = makeUsbLinks([](const std::string&) {})();
#ifdef CORVANTIDE_HAVE_LIBUSB
  ASSERT_EQ(links.size(), 2u);
  EXPECT_STREQ(links[0]->kind(), "libusb");
#else
  ASSERT_EQ(links.size(), 1u);  // no libusb link in this build
#endif
  EXPECT_STREQ(links.back()->kind(), "driver");
  EXPECT_FALSE(links.back()->open());  // no such driver on this system
}

}  // namespace
}  // namespace corvantide
