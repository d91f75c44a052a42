// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "sim/midi/LinkModel.h"
#include "sim/midi/VirtualOptions.h"

namespace corvantide::sim {
namespace {

TEST(LinkModel, LatencyAndBandwidthPerDirection) {
  // With 1 ms latency and 1,000,000 bytes/s, a 1000-byte frame is 1 ms on the line. The first
  // ToUnit frame arrives at 2.0 and the second waits for the line, arriving at 3.0. The ToHost
  // frame has its own line and arrives at 2.0.
  LinkModel link({1.0, 1000000});
  const std::vector<uint8_t> frame(1000, 0xF0);
  link.carry(Direction::ToUnit, frame.data(), frame.size(), 0);
  link.carry(Direction::ToUnit, frame.data(), frame.size(), 0);  // waits for the line
  link.carry(Direction::ToHost, frame.data(), frame.size(), 0);  // the other line is free
  EXPECT_FALSE(link.takeArrived(1.99));
  // takeArrived hands out one frame per call. Frames due at the same time come out in the order
  // they were carried.
  const auto a = link.takeArrived(2.0);
  const auto b = link.takeArrived(2.0);
  ASSERT_TRUE(a && b);
  EXPECT_EQ(a->direction, Direction::ToUnit);
  EXPECT_EQ(b->direction, Direction::ToHost);
  EXPECT_DOUBLE_EQ(*link.nextArrivalMs(), 3.0);
  // frameTimeMs includes the latency: 1 ms on the line plus 1 ms latency gives 2.0.
  EXPECT_DOUBLE_EQ(link.frameTimeMs(1000), 2.0);
}

TEST(LinkModel, ChosenFramesAreLostHeldBackOrDamaged) {
  LinkFaults faults;
  faults.dropFrames = {1};
  faults.delayFrames = {2};
  faults.corruptFrames = {3};
  faults.delayMs = 100;
  // Fault frame numbers count carried frames from 1: frame 1 is dropped, frame 2 held 100 ms and
  // frame 3 damaged. With the default link the damaged frame arrives at time 0.
  LinkModel link({}, faults);
  const std::vector<uint8_t> frame = {0xF0, 0, 0x20, 0x2B, 0, 0x6F, 'Q', 'U', 'J', 'D', 0xF7};
  for (int i = 0; i < 3; ++i) link.carry(Direction::ToHost, frame.data(), frame.size(), 0);
  const auto damaged = link.takeArrived(0);
  ASSERT_TRUE(damaged);
  // Damage changes the bytes but never the length.
  EXPECT_NE(damaged->frame, frame);
  EXPECT_EQ(damaged->frame.size(), frame.size());
  EXPECT_FALSE(link.takeArrived(99));
  EXPECT_EQ(link.takeArrived(100)->frame, frame);
  EXPECT_EQ(link.counters().dropped, 1u);
}

TEST(LinkModel, RandomFaultsFollowTheSeed) {
  // A 50% drop rate over 200 frames must give the same count for the same seed, somewhere between
  // 61 and 139.
  auto lost = [](uint32_t seed) {
    LinkFaults faults;
    faults.dropPercent = 50;
    faults.seed = seed;
    LinkModel link({}, faults);
    const uint8_t frame[8] = {};
    for (int i = 0; i < 200; ++i) link.carry(Direction::ToUnit, frame, sizeof(frame), 0);
    return link.counters().dropped;
  };
  EXPECT_EQ(lost(7), lost(7));
  EXPECT_GT(lost(7), 60u);
  EXPECT_LT(lost(7), 140u);
}

TEST(VirtualOptions, ParsesEditionAndKnobs) {
  VirtualOptions options;
  std::string error;
  // The format is an edition code, a colon, then comma-separated key=value knobs. Percentages may
  // be fractional, and mute and wrongargs take command numbers joined by '+'.
  ASSERT_TRUE(ParseVirtualOptions(
      "GR:latency=1,bandwidth=1000000,drop=2,corrupt=0.5,delay=1,delayms=7000,seed=9,mute=4+6,wrongargs=2,"
      "badedition=0,version=1802,state=/tmp/unit",
      options, error))
      << error;
  EXPECT_EQ(options.edition, UnitEdition::Grande);
  EXPECT_EQ(options.link.latencyMs, 1);
  EXPECT_EQ(options.link.bytesPerSecond, 1000000);
  EXPECT_EQ(options.linkFaults.dropPercent, 2);
  EXPECT_EQ(options.linkFaults.corruptPercent, 0.5);
  EXPECT_EQ(options.linkFaults.delayPercent, 1);
  EXPECT_EQ(options.linkFaults.delayMs, 7000);
  EXPECT_EQ(options.linkFaults.seed, 9u);
  EXPECT_EQ(options.unitFaults.mute, (std::set<int>{4, 6}));
  EXPECT_EQ(options.unitFaults.wrongArgs, std::set<int>{2});
  // badedition sets unitFaults.editionByte, version sets firmwareVersion and state sets
  // stateFolder.
  EXPECT_EQ(options.unitFaults.editionByte, 0);
  EXPECT_EQ(options.firmwareVersion, 1802);
  EXPECT_EQ(options.stateFolder, "/tmp/unit");
  EXPECT_EQ(VirtualPortName(options.edition), "CORVANTIDE GRANDE (virtual)");
}

TEST(VirtualOptions, EditionsAndErrors) {
  const std::pair<const char*, UnitEdition> editions[] = {{"FS", UnitEdition::Fullsize},
                                                          {"CP", UnitEdition::Compact},
                                                          {"WD", UnitEdition::Wanderer},
                                                          {"GR", UnitEdition::Grande}};
  for (const auto& [text, edition] : editions) {
    VirtualOptions options;
    std::string error;
    ASSERT_TRUE(ParseVirtualOptions(text, options, error)) << text;
    EXPECT_EQ(options.edition, edition);
  }
  // Edition codes are case-sensitive. Rejected inputs include negative latency, drop over 100, an
  // unknown key, a non-number, an empty mute or state, an edition byte over 255 and version 70000.
  // Every refusal must also fill error.
  for (const char* bad : {"XX", "gr", "GR:latency=-1", "GR:drop=101", "GR:speed=3", "GR:latency=fast",
                          "GR:mute=", "GR:state=", "GR:badedition=256", "GR:version=70000"}) {
    VirtualOptions options;
    std::string error;
    EXPECT_FALSE(ParseVirtualOptions(bad, options, error)) << bad;
    EXPECT_FALSE(error.empty()) << bad;
  }
}

}  // namespace
}  // namespace corvantide::sim
