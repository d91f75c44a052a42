#include "manager/data/FactoryDigests.h"

#include <gtest/gtest.h>

#include "tests/manager/data/TestPatches.h"

namespace corvantide {
namespace {

TEST(FactoryDigests, AnEmptyTableKnowsNoFactoryFile) {
  test::ScratchFolder scratch;
  scratch.file("f.corva").replaceWithText("factory bank");
  EXPECT_FALSE(FactoryDigests().isFactoryFile(scratch.file("f.corva")));
  EXPECT_FALSE(
      FactoryDigests::loadFromFile(scratch.file("missing.txt")).isFactoryFile(scratch.file("f.corva")));
}

TEST(FactoryDigests, AFileIsFactoryWhenItsWholeContentDigestIsListed) {
  test::ScratchFolder scratch;
  scratch.file("f.corva").replaceWithText("factory bank");
  scratch.file("g.corva").replaceWithText("factory bank!");
  // MD5 of "factory bank", written in upper case and with a comment, as a table may come.
  scratch.file("digests.txt")
      .replaceWithText("# factory banks\n\nnot a digest\n" +
                       juce::String(FactoryDigests::digestOf(scratch.file("f.corva"))).toUpperCase() +
                       "  # bank A\n");
  const auto table = FactoryDigests::loadFromFile(scratch.file("digests.txt"));
  EXPECT_EQ(table.size(), 1u);
  EXPECT_EQ(FactoryDigests::digestOf(scratch.file("f.corva")), "85c12beb0d07868abb65fbb4692d9cf8");
  EXPECT_TRUE(table.isFactoryFile(scratch.file("f.corva")));
  EXPECT_FALSE(table.isFactoryFile(scratch.file("g.corva")));
  EXPECT_FALSE(table.isFactoryFile(scratch.file("missing.corva")));
}

}  // namespace
}  // namespace corvantide
