#include "manager/data/FileReplacement.h"

#include <gtest/gtest.h>

#include "tests/manager/data/TestPatches.h"

namespace corvantide {
namespace {

juce::MemoryBlock text(const char* s) {
  return juce::MemoryBlock(s, std::strlen(s));
}

int filesIn(const juce::File& folder) {
  return folder.getNumberOfChildFiles(juce::File::findFiles | juce::File::ignoreHiddenFiles, "*") +
         folder.getNumberOfChildFiles(juce::File::findFiles, ".*");
}

TEST(FileReplacement, ReplacesTheContentWhole) {
  test::ScratchFolder scratch;
  const auto target = scratch.file("bank.corva");
  target.replaceWithText("old content");
  ASSERT_TRUE(replaceFileWith(target, text("new")));
  EXPECT_EQ(target.loadFileAsString(), "new");
  EXPECT_EQ(filesIn(scratch.folder()), 1);
}

TEST(FileReplacement, AFailureWhileWritingLeavesTheOldFileAndNoTemporary) {
  test::ScratchFolder scratch;
  const auto target = scratch.file("bank.corva");
  target.replaceWithText("old content");
  bool targetWasIntactMidWrite = false;
  // The disk fills up half-way through the new content.
  const auto halfThenFull = [&](juce::OutputStream& out, const juce::MemoryBlock& content) {
    out.write(content.getData(), content.getSize() / 2);
    targetWasIntactMidWrite = target.loadFileAsString() == "old content";
    return false;
  };
  EXPECT_FALSE(replaceFileWith(target, text("new content that does not fit"), halfThenFull));
  EXPECT_TRUE(targetWasIntactMidWrite);
  EXPECT_EQ(target.loadFileAsString(), "old content");
  EXPECT_EQ(filesIn(scratch.folder()), 1);
}

TEST(FileReplacement, UnwritablePlaceFailsAndEmptyContentDeletes) {
  test::ScratchFolder scratch;
  scratch.file("plain").replaceWithText("x");
  EXPECT_FALSE(replaceFileWith(scratch.file("plain").getChildFile("bank.corva"), text("data")));
  EXPECT_TRUE(replaceFileWith(scratch.file("plain"), juce::MemoryBlock()));
  EXPECT_FALSE(scratch.file("plain").exists());
}

}  // namespace
}  // namespace corvantide
