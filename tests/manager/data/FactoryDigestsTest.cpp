// SPDX-License-Identifier: GPL-3.0-or-later
#include "manager/data/FactoryDigests.h"

#include <gtest/gtest.h>

#include "tests/manager/data/TestPatches.h"

namespace corvantide {
namespace {

// A default table and one loaded from a file that does not exist both hold no digests, so even an
// existing file is not recognised.
TEST(FactoryDigests, AnEmptyTableKnowsNoFactoryFile) {
  testkit::ScratchFolder scratch;
  scratch.file("f.corva").replaceWithText("factory bank");
  EXPECT_FALSE(FactoryDigests().isFactoryFile(scratch.path("f.corva")));
  EXPECT_FALSE(
      FactoryDigests::loadFromFile(scratch.path("missing.txt")).isFactoryFile(scratch.path("f.corva")));
}

// Only one line of the table counts as a digest: the comment line, the blank line and "not a
// digest" are passed over, the upper-case hex still matches, and text after two spaces and a hash
// is ignored, so size() is 1.
TEST(FactoryDigests, AFileIsFactoryWhenItsWholeContentDigestIsListed) {
  testkit::ScratchFolder scratch;
  scratch.file("f.corva").replaceWithText("factory bank");
  scratch.file("g.corva").replaceWithText("factory bank!");
  // MD5 of "factory bank", written in upper case and with a comment, as a table may come.
  scratch.file("digests.txt")
      .replaceWithText("# factory banks\n\nnot a digest\n" +
                       juce::String(FactoryDigests::digestOf(scratch.path("f.corva"))).toUpperCase() +
                       "  # bank A\n");
  const auto table = FactoryDigests::loadFromFile(scratch.path("digests.txt"));
  EXPECT_EQ(table.size(), 1u);
  // The digest is given as lower-case hex, whatever case the table used.
  EXPECT_EQ(FactoryDigests::digestOf(scratch.path("f.corva")), "85c12beb0d07868abb65fbb4692d9cf8");
  EXPECT_TRUE(table.isFactoryFile(scratch.path("f.corva")));
  // g.corva differs from f.corva by one added byte, so its digest is not listed; a file that does
  // not exist is never a factory file.
  EXPECT_FALSE(table.isFactoryFile(scratch.path("g.corva")));
  EXPECT_FALSE(table.isFactoryFile(scratch.path("missing.corva")));
}

}  // namespace
}  // namespace corvantide
