// SPDX-License-Identifier: GPL-3.0-or-later
// A traced update session against the simulated unit: the trace shows every
// packet exactly as it crossed the link, in order, between the open and the
// close of the session.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "engine/SessionState.h"
#include "engine/TracingLink.h"
#include "engine/UpdateEngine.h"
#include "sim/update/SimulatedLink.h"
#include "sim/update/UpdateModeUnit.h"
#include "tests/trace/TraceLines.h"

namespace corvantide {
namespace {

class UsbTraceTest : public ::testing::Test {
 protected:
  void SetUp() override { SessionState::instance().reset(); }

  std::vector<std::string> runProbeHelloBye(sim::UpdateUnitOptions options) {
    std::FILE* file = std::tmpfile();
    EXPECT_NE(file, nullptr);
    WireTrace trace(file, [] { return 0.0; });
    sim::UpdateModeUnit unit(options);
    {
      UpdateEngine engine(TracingLinkFactory(sim::SimulatedLinkFactory(unit), trace));
      EXPECT_TRUE(engine.open());
      engine.Probe(0);
      int identity = 0;
      hello = engine.Hello(0, &identity);
      engine.Bye(0);
    }
    std::vector<std::string> lines;
    for (const auto& line : testkit::readLines(file)) lines.push_back(testkit::withoutTime(line));
    return lines;
  }

  bool hello = false;
};

TEST_F(UsbTraceTest, RecordsTheSessionBetweenOpenAndClose) {
  sim::UpdateUnitOptions options;
  options.protocolVersion = 1;
  const auto lines = runProbeHelloBye(options);

  ASSERT_EQ(lines.size(), 8u);
  EXPECT_EQ(lines[0], R"({"link":"usb","event":"open","kind":"sim","ok":true})");
  // Probe: version 1, CMD_BYE, length 3, sequence 0, checksum 0x3886, "bye".
  EXPECT_EQ(lines[1], R"({"link":"usb","dir":"out","data":"01030300000000008638627965","result":3})");
  EXPECT_EQ(lines[2].rfind(R"({"link":"usb","dir":"in","data":"0103)", 0), 0u) << lines[2];
  // Hello: sequence 1, checksum 0xBC2D, "hello".
  EXPECT_EQ(lines[3], R"({"link":"usb","dir":"out","data":"01000500010000002dbc68656c6c6f","result":3})");
  EXPECT_NE(lines[4].find(R"("dir":"in","data":"0100)"), std::string::npos);
  EXPECT_NE(lines[4].find("68656c6c6f"), std::string::npos);  // "hello" came back
  EXPECT_NE(lines[5].find(R"("dir":"out","data":"01030300020000008638627965")"), std::string::npos)
      << lines[5];
  EXPECT_NE(lines[6].find(R"("dir":"in","data":"0103)"), std::string::npos);
  EXPECT_EQ(lines[7], R"({"link":"usb","event":"close","kind":"sim","ok":true})");
  EXPECT_TRUE(hello);
}

TEST_F(UsbTraceTest, ADroppedReplyShowsAsAnEmptyFailedRead) {
  sim::UpdateUnitOptions options;
  options.protocolVersion = 1;
  options.dropReplies = 2;  // the probe's reply and the hello's reply are lost
  const auto lines = runProbeHelloBye(options);

  // The probe reads twice and hears nothing either time; the hello goes out
  // and its reply is lost as well.
  const std::string nothing = R"({"link":"usb","dir":"in","data":"","result":1})";
  ASSERT_GE(lines.size(), 7u);
  EXPECT_EQ(lines[2], nothing);
  EXPECT_EQ(lines[3], nothing);
  EXPECT_EQ(lines[4], R"({"link":"usb","dir":"out","data":"01000500010000002dbc68656c6c6f","result":3})");
  EXPECT_EQ(lines[5], nothing);
  EXPECT_FALSE(hello);
  EXPECT_EQ(lines.back(), R"({"link":"usb","event":"close","kind":"sim","ok":true})");
}

}  // namespace
}  // namespace corvantide
