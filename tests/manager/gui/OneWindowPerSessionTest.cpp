// SPDX-License-Identifier: GPL-3.0-or-later
// A later start of the manager raises the first window and hands it its
// files, as names only: nothing else a message holds reaches the window.
#include <gtest/gtest.h>

#include <filesystem>
#include <thread>

#include "files/PrivateFolder.h"
#include "manager/gui/OneWindowPerSession.h"

namespace corvantide {
namespace {

namespace fs = std::filesystem;

class Session : public ::testing::Test {
 protected:
  ~Session() override { fs::remove_all(folder); }
  // The first window's timer body until it was asked, or a second.
  bool pollUntilRaised(OneWindowPerSession& first) {
    for (int i = 0; i < 200 && !raised; ++i) {
      first.poll();
      if (!raised) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return raised;
  }
  juce::ScopedJuceInitialiser_GUI juce_;
  const fs::path folder = fs::temp_directory_path() / ("one_window_" + std::to_string(::getpid()));
  bool raised = false;
  std::vector<std::string> handed;
};

TEST_F(Session, ALaterStartHandsItsFilesToTheFirstWindowAndEnds) {
  OneWindowPerSession first(folder);
  ASSERT_TRUE(first.isFirst());
  first.onRaiseRequest([this](const std::vector<std::string>& files) {
    raised = true;
    handed = files;
  });
  {
    OneWindowPerSession later(folder, {"/banks/a b.corva", "/banks/\xE9t\xE9.corva"});
    EXPECT_FALSE(later.isFirst());
    EXPECT_EQ(later.handOverProblem(), "");
  }
  ASSERT_TRUE(pollUntilRaised(first));
  EXPECT_EQ(handed, (std::vector<std::string>{"/banks/a b.corva", "/banks/\xE9t\xE9.corva"}));

  // A start without files only raises the window.
  raised = false;
  OneWindowPerSession plain(folder);
  ASSERT_TRUE(pollUntilRaised(first));
  EXPECT_TRUE(handed.empty());

  // A name that is not a full path is no file name of a later start: dropped.
  raised = false;
  ASSERT_EQ(private_folder::leave(folder / "corvantide-manager.files", std::string("relative.corva\0", 15)),
            "");
  OneWindowPerSession touch(folder);
  ASSERT_TRUE(pollUntilRaised(first));
  EXPECT_TRUE(handed.empty());
}

TEST_F(Session, FilesAreNotHandedThroughAFolderOthersCouldWriteInto) {
  fs::create_directories(folder / "corvantide-manager.files");
  fs::permissions(folder / "corvantide-manager.files", fs::perms::all);
  OneWindowPerSession first(folder);
  first.onRaiseRequest([this](const std::vector<std::string>& files) {
    raised = true;
    handed = files;
  });
  OneWindowPerSession later(folder, {"/banks/a.corva"});
  EXPECT_NE(later.handOverProblem().find("open to other users"), std::string::npos);
  ASSERT_TRUE(pollUntilRaised(first));
  EXPECT_TRUE(handed.empty());
}

}  // namespace
}  // namespace corvantide
