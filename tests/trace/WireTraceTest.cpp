// SPDX-License-Identifier: GPL-3.0-or-later
#include "trace/WireTrace.h"

#include <gtest/gtest.h>

#include <cstdint>

#include "tests/trace/TraceLines.h"

namespace corvantide {
namespace {

TEST(WireTrace, WritesOneJsonObjectPerLineWithTimeFromItsStart) {
  std::FILE* file = std::tmpfile();
  ASSERT_NE(file, nullptr);
  // The clock lambda reads now by reference, so each line carries the value at the time of its
  // call: the open 0, the OUT transfer 12.5, the last two 13.25.
  double now = 0.0;
  {
    WireTrace trace(file, [&now] { return now; });
    trace.linkEvent("usb", "open", "libusb", true);
    now = 12.5;
    const uint8_t bytes[] = {0x00, 0xAB, 0x7F, 0xF0};
    trace.transfer("midi", WireTrace::Direction::Out, bytes, sizeof bytes, 0);
    now = 13.25;
    // A count of 0 gives an empty data string; the result code is written as given.
    trace.transfer("usb", WireTrace::Direction::In, bytes, 0, 1);
    trace.linkEvent("usb", "close", "libusb", false);

    // The lines are read back while the trace still exists, so each call must already have reached
    // the file.
    const auto lines = testkit::readLines(file);
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0], R"({"t_ms":0.000,"link":"usb","event":"open","kind":"libusb","ok":true})");
    EXPECT_EQ(lines[1], R"({"t_ms":12.500,"link":"midi","dir":"out","data":"00ab7ff0","result":0})");
    EXPECT_EQ(lines[2], R"({"t_ms":13.250,"link":"usb","dir":"in","data":"","result":1})");
    EXPECT_EQ(lines[3], R"({"t_ms":13.250,"link":"usb","event":"close","kind":"libusb","ok":false})");
  }
}

TEST(WireTrace, RefusesAFileItCannotCreate) {
  std::string error;
  // create returns null for an unwritable path and puts the path into the error text.
  EXPECT_EQ(WireTrace::create("/nonexistent-folder/trace.jsonl", error), nullptr);
  EXPECT_NE(error.find("/nonexistent-folder/trace.jsonl"), std::string::npos);
}

}  // namespace
}  // namespace corvantide
