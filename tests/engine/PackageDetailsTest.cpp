// SPDX-License-Identifier: GPL-3.0-or-later
// What a package shows before it is written, and the whole run's progress.
#include "engine/PackageDetails.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/RunProgress.h"

namespace corvantide {
namespace {

using ::testing::ElementsAre;

DatFile Package(int edition, const std::vector<std::pair<std::string, int32_t>>& components) {
  DatFile package;
  package.m_product = edition;
  for (const auto& [name, size] : components) {
    FileChunk_t chunk;
    chunk.name = name;
    chunk.version = name == "R8 code" ? "2.1" : "";
    chunk.length = size;
    chunk.data = std::make_unique<uint8_t[]>(static_cast<size_t>(size));
    package.files_info.push_back(std::move(chunk));
  }
  return package;
}

TEST(PackageDetails, NamesTheEditionEachComponentAndWhenAControllersVariantPassesItOver) {
  // Both sub-board variants, one keyboard variant.
  const PackageDetails details = DescribePackage(Package(
      1, {{"R8 code", 300000}, {"stm32 code", 1000}, {"gd32 code", 1200}, {"gd32F330 code", 1234567}}));
  EXPECT_EQ(details.totalBytes, 300000 + 1000 + 1200 + 1234567);
  EXPECT_THAT(
      DetailLines(details),
      ElementsAre("Edition: Corvantide Fullsize", "1/4 R8 code, version 2.1, 300,000 bytes, main board",
                  "2/4 stm32 code, version none, 1,000 bytes, sub-board controller (STM32): passed over on a "
                  "GD32 sub-board",
                  "3/4 gd32 code, version none, 1,200 bytes, sub-board controller (GD32): passed over on an "
                  "STM32 sub-board",
                  "4/4 gd32F330 code, version none, 1,234,567 bytes, keyboard controller (GD32F330): passed "
                  "over on an STM32 keyboard, which stops the update",
                  "In all: 1,536,767 bytes"));

  EXPECT_EQ(DescribePackage(Package(0, {{"R8 code", 1}})).edition, "no edition: not checked");
  EXPECT_EQ(DescribePackage(Package(4, {{"R8_s code", 1}})).components[0].chip, "Grande second main board");
  EXPECT_EQ(ByteCount(1), "1 byte");
}

// A clock the test moves.
struct FakeClock {
  std::chrono::milliseconds now{0};
  RunProgress::Clock clock() {
    return [this] { return now; };
  }
};

TEST(RunProgress, CountsBytesAcrossComponentsAndEstimatesFromThePaceOfTheData) {
  FakeClock time;
  RunProgress progress({100000, 1000, 100000}, time.clock());
  EXPECT_EQ(progress.text(), "0 bytes of 201.0 kB");

  progress.update(0, 0);
  progress.update(0, 10);  // the pace counts from the first data
  time.now += std::chrono::seconds(4);
  progress.update(0, 50);  // 40 kB in 4 s: 10 kB/s
  EXPECT_EQ(progress.bytesDone(), 50000);
  EXPECT_EQ(progress.secondsLeft(), 15);
  EXPECT_EQ(progress.text(), "50.0 kB of 201.0 kB, about 15 s left");

  // A new component's 0 % does not take the bytes back; the note's pause
  // does not slow the pace.
  time.now += std::chrono::seconds(4);
  progress.update(0, 100);
  progress.update(1, 0);
  EXPECT_EQ(progress.bytesDone(), 100000);
  progress.pause();
  time.now += std::chrono::seconds(2);
  progress.update(1, 100);
  EXPECT_EQ(progress.bytesDone(), 101000);
  // 91 kB in 8 s of writing: the 100 kB left take 9 s, not the 11 s that
  // counting the pause would give.
  EXPECT_EQ(progress.secondsLeft(), 9);

  progress.update(2, 100);
  EXPECT_EQ(progress.text(), "201.0 kB of 201.0 kB");
  EXPECT_EQ(TimeLeftText(3 * 3600 + 20 * 60), "about 3 h 20 min left");
  EXPECT_EQ(ShortByteCount(84123456), "84.1 MB");
}

}  // namespace
}  // namespace corvantide
