// SPDX-License-Identifier: GPL-3.0-or-later
// corvantide-flash list against emulated units: the child process inherits
// the umockdev test bed of this one. Runs under umockdev-wrapper.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <string>

#include "tests/support/usb/UsbTestbed.h"

namespace corvantide {
namespace {

// Runs a shell command and collects its standard output 255 bytes at a time; status is the exit
// code, or -1 when popen failed or the child did not exit normally.
std::string RunCommand(const std::string& command, int& status) {
  std::string out;
  FILE* pipe = ::popen(command.c_str(), "r");
  std::array<char, 256> buffer{};
  while (pipe && std::fgets(buffer.data(), buffer.size(), pipe)) out += buffer.data();
  const int raw = pipe ? ::pclose(pipe) : -1;
  status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  return out;
}

// The middle device has another product id and is not listed, so the two units appear in bus order
// as addresses 2 and 4.
TEST(FlashListUsb, ShowsUnitsUnderTheUnitsIdsInBusOrder) {
  if (!testkit::UsbTestbed::available()) GTEST_SKIP() << "needs umockdev-wrapper";
  testkit::UsbTestbed testbed;
  const testkit::UsbDeviceModel idle{[](const uint8_t*, int) { return true; },
                                     [](uint8_t*, int) { return 0; }};
  testbed.addDevice({}, idle);
  testkit::EmulatedDeviceLayout other;
  other.productId = 0x1234;
  testbed.addDevice(other, idle);
  testbed.addDevice({}, idle);

  int status = -1;
  // The path is single-quoted for the shell, so a space in the build directory does not split it.
  EXPECT_EQ(RunCommand("'" CORVANTIDE_FLASH_EXE "' list --json", status),
            "{\"libusb\": {\"available\": true, \"units\": [{\"bus\": 1, \"address\": 2}, {\"bus\": 1, "
            "\"address\": "
            "4}]}, \"driver\": {\"units\": []}}\n");
  EXPECT_EQ(status, 0);
  EXPECT_THAT(RunCommand("'" CORVANTIDE_FLASH_EXE "' list", status),
              ::testing::HasSubstr("):\n  bus 001 device 002\n  bus 001 device 004\n"));
}

TEST(FlashListUsb, MacCountsProductIdsAndShowsWhatTheSearchPrinted) {
  if (!testkit::UsbTestbed::available()) GTEST_SKIP() << "needs umockdev-wrapper";
  testkit::UsbTestbed testbed;
  const testkit::UsbDeviceModel idle{[](const uint8_t*, int) { return true; },
                                     [](uint8_t*, int) { return 0; }};
  testkit::EmulatedDeviceLayout layout;
  // The devices are added with 0x8F50 first, yet the output lists 0x8F10 first, because the search
  // walks the product id table.
  layout.productId = 0x8F50;
  testbed.addDevice(layout, idle);
  testbed.addDevice({}, idle);  // 0x8E30 is not one of the link's ids
  layout.productId = 0x8F10;
  testbed.addDevice(layout, idle);

  int status = -1;
  // Product ids in table order; the count is of product ids, each unit let go of again.
  EXPECT_EQ(RunCommand("'" CORVANTIDE_FLASH_EXE "' list --mac", status),
            "macOS-style link (vendor 0x0A67, product ids 0x8E00 0x8F00 0x8F01 0x8F10 0x8F11 0x8F50):\n"
            "  Found usb device (vendor a67, product 8f10), location id 01300000\n"
            "  Found 1 devices\n"
            "  Found usb device (vendor a67, product 8f50), location id 01100000\n"
            "  Found 1 devices\n"
            "Count units: 2\n");
  EXPECT_EQ(status, 0);
  // --json puts the same count and printed lines into one object, each printed line as a string
  // without its newline.
  EXPECT_EQ(
      RunCommand("'" CORVANTIDE_FLASH_EXE "' list --mac --json", status),
      "{\"mac\": {\"count\": 2, \"printed\": [\"Found usb device (vendor a67, product 8f10), location id "
      "01300000\", \"Found 1 devices\", \"Found usb device (vendor a67, product 8f50), location id "
      "01100000\", \"Found 1 devices\"]}}\n");
  EXPECT_EQ(status, 0);
}

}  // namespace
}  // namespace corvantide
