// SPDX-License-Identifier: GPL-3.0-or-later
// Once its window has closed, a link neither opens nor moves another byte,
// and lets go of the unit.
#include "engine/StoppableLink.h"

#include <gtest/gtest.h>

#include "tests/engine/ScriptedLink.h"

namespace corvantide {
namespace {

using testkit::ScriptedFactory;
using testkit::ScriptedWire;

TEST(StoppableLink, StopsOpeningAndTransferringOnceStoppedAndClosesTheLink) {
  ScriptedWire wire;
  wire.replies.push_back(testkit::Bytes(8, 1));
  bool stopped = false;
  auto links = StoppableLinks(ScriptedFactory(wire, "libusb"), [&] { return stopped; })();
  ASSERT_EQ(links.size(), 1u);
  BulkLink& link = *links[0];
  EXPECT_STREQ(link.kind(), "libusb");

  const uint8_t request[4] = {1, 2, 3, 4};
  uint8_t reply[16];
  int delivered = 0;
  ASSERT_TRUE(link.open());
  EXPECT_EQ(link.write(request, 4), kLinkDone);
  EXPECT_EQ(link.read(reply, 16, delivered), kLinkDone);
  EXPECT_EQ(delivered, 8);

  stopped = true;
  EXPECT_EQ(link.write(request, 4), kLinkNoDevice);
  EXPECT_FALSE(link.isOpen());
  EXPECT_EQ(link.read(reply, 16, delivered), kLinkNoDevice);
  EXPECT_EQ(delivered, 0);
  EXPECT_FALSE(link.open());
  EXPECT_EQ(wire.written.size(), 1u);
  EXPECT_EQ(wire.reads, 1);
  EXPECT_EQ(wire.openCalls, 1);
}

}  // namespace
}  // namespace corvantide
