// SPDX-License-Identifier: GPL-3.0-or-later
// The folder for messages between one user's programs: made closed to
// others, refused when it is not, and read only for whole messages of its
// user, never through a link.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <thread>

#include "files/PrivateFolder.h"

namespace corvantide {
namespace {

namespace fs = std::filesystem;
using namespace private_folder;

class PrivateFolder : public ::testing::Test {
 protected:
  PrivateFolder() { fs::create_directories(base); }
  ~PrivateFolder() override { fs::remove_all(base); }
  const fs::path base = fs::temp_directory_path() / ("private_folder_" + std::to_string(::getpid()));
  const fs::path folder = base / "messages";
};

TEST_F(PrivateFolder, IsMadeForItsUserAloneAndRefusedWhenOthersCouldUseIt) {
  ASSERT_EQ(prepare(folder), "");
  struct stat st {};
  ASSERT_EQ(::stat(folder.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0700u);
  EXPECT_EQ(prepare(folder), "") << "the same folder again";

  ::chmod(folder.c_str(), 0755);
  EXPECT_NE(prepare(folder).find("open to other users"), std::string::npos);
  ::chmod(folder.c_str(), 0700);
  fs::create_symlink(folder, base / "link");
  EXPECT_NE(prepare(base / "link").find("not a folder"), std::string::npos);
  if (::geteuid() == 0) {
    ASSERT_EQ(::chown(folder.c_str(), 4242, 4242), 0);
    EXPECT_NE(prepare(folder).find("belongs to another user"), std::string::npos);
  }
}

TEST_F(PrivateFolder, MessagesAreTakenWholeOldestFirstAndOnlyOnce) {
  ASSERT_EQ(prepare(folder), "");
  ASSERT_EQ(leave(folder, std::string("first\0", 6)), "");
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  ASSERT_EQ(leave(folder, "second"), "");
  // What is no message: a file half written, a link to a file elsewhere,
  // one larger than the limit.
  std::ofstream(folder / "9-0.tmp") << "half";
  std::ofstream(base / "elsewhere") << "not yours";
  fs::create_symlink(base / "elsewhere", folder / "9-1.message");
  std::ofstream(folder / "9-2.message") << std::string(100, 'x');

  const auto taken = take(folder, 64);
  ASSERT_EQ(taken.size(), 2u);
  EXPECT_EQ(taken[0], std::string("first\0", 6));
  EXPECT_EQ(taken[1], "second");
  EXPECT_TRUE(take(folder, 64).empty());
  EXPECT_FALSE(fs::is_symlink(folder / "9-1.message"));
  EXPECT_FALSE(fs::exists(folder / "9-2.message"));
  EXPECT_TRUE(fs::exists(base / "elsewhere")) << "a link is removed, never followed";
  EXPECT_TRUE(fs::exists(folder / "9-0.tmp"));
}

}  // namespace
}  // namespace corvantide
