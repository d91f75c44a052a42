// SPDX-License-Identifier: GPL-3.0-or-later
// Where the manager finds the user's documents folder: the one the desktop
// names in user-dirs.dirs, as xdg-user-dir reads it.
#include "manager/data/UserFolders.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "tests/manager/data/TestPatches.h"

namespace corvantide {
namespace {

// A fixed home makes every expected path known without touching the file system.
const juce::File kHome("/home/u");

TEST(UserFolders, TheDocumentsFolderIsTheOneUserDirsNames) {
  struct Case {
    const char* text;
    const char* documents;  // nullptr: none named
  };
  // $HOME is replaced by the home folder, and a trailing slash is dropped. An absolute path is
  // taken as it stands, even without a final newline, and the last of repeated lines wins. A
  // longer key with the same start does not match, and neither a relative path nor a missing line
  // names a folder.
  const Case cases[] = {
      {"XDG_DOCUMENTS_DIR=\"$HOME/Documents\"\n", "/home/u/Documents"},
      {"# written by "
       "xdg-user-dirs-update\nXDG_DESKTOP_DIR=\"$HOME/Desktop\"\nXDG_DOCUMENTS_DIR=\"$HOME/Dokumente\"\n",
       "/home/u/Dokumente"},
      {"XDG_DOCUMENTS_DIR=\"/data/papers\"", "/data/papers"},
      {"XDG_DOCUMENTS_DIR=\"$HOME/\"\n", "/home/u"},
      {"XDG_DOCUMENTS_DIR=\"$HOME/a\"\nXDG_DOCUMENTS_DIR=\"$HOME/b\"\n", "/home/u/b"},
      {"XDG_DOCUMENTS_DIR_OLD=\"$HOME/old\"\n", nullptr},
      {"XDG_DOCUMENTS_DIR=\"relative\"\n", nullptr},
      {"", nullptr},
  };
  for (const Case& c : cases) {
    const auto found = documentsFolderIn(c.text, kHome);
    if (c.documents == nullptr) {
      // The case's text is streamed so that a failure shows which input it came from.
      EXPECT_FALSE(found.has_value()) << c.text;
    } else {
      ASSERT_TRUE(found.has_value()) << c.text;
      EXPECT_EQ(found->getFullPathName(), juce::String(c.documents)) << c.text;
    }
  }
}

#if JUCE_LINUX
// The desktop's own answer: xdg-user-dir, with the same home and settings
// folder, names the folder the manager uses.
TEST(UserFolders, AgreesWithXdgUserDir) {
  // command -v exits non-zero when the tool is absent, and the test is then skipped rather than
  // failed.
  if (std::system("command -v xdg-user-dir >/dev/null 2>&1") != 0) GTEST_SKIP() << "no xdg-user-dir here";
  const testkit::ScratchFolder scratch;
  const juce::File home = scratch.folder();
  // The settings folder lies away from its usual place under home, so agreement shows that
  // XDG_CONFIG_HOME is followed.
  const juce::File config = home.getChildFile("elsewhere");
  ASSERT_TRUE(config.createDirectory());
  ASSERT_TRUE(config.getChildFile("user-dirs.dirs")
                  .replaceWithText("XDG_DOCUMENTS_DIR=\"$HOME/Papiers\"\n", false, false, "\n"));
  // The assignments in front of the command set the variables only for that child process.
  const std::string command = "HOME='" + home.getFullPathName().toStdString() + "' XDG_CONFIG_HOME='" +
                              config.getFullPathName().toStdString() + "' xdg-user-dir DOCUMENTS";
  std::string answer;
  // The answer keeps the tool's trailing newline, which is why "\n" is added in the comparison
  // below.
  if (FILE* pipe = popen(command.c_str(), "r")) {
    char buffer[4096];
    while (std::fgets(buffer, sizeof buffer, pipe) != nullptr) answer += buffer;
    pclose(pipe);
  }

  const juce::String savedHome = juce::SystemStats::getEnvironmentVariable("HOME", {});
  const juce::String savedConfig = juce::SystemStats::getEnvironmentVariable("XDG_CONFIG_HOME", {});
  // The functions under test read the process environment, so it is changed only for their two
  // calls and put back before the checks.
  setenv("HOME", home.getFullPathName().toRawUTF8(), 1);
  setenv("XDG_CONFIG_HOME", config.getFullPathName().toRawUTF8(), 1);
  const juce::File documents = userDocumentsFolder();
  const juce::File applicationData = userApplicationDataFolder();
  setenv("HOME", savedHome.toRawUTF8(), 1);
  // A variable that was empty or unset before is removed rather than set to an empty string.
  if (savedConfig.isEmpty()) {
    unsetenv("XDG_CONFIG_HOME");
  } else {
    setenv("XDG_CONFIG_HOME", savedConfig.toRawUTF8(), 1);
  }

  EXPECT_EQ(documents.getFullPathName().toStdString() + "\n", answer);
  EXPECT_EQ(documents, home.getChildFile("Papiers"));
  // The application data folder is expected to be the XDG_CONFIG_HOME folder itself.
  EXPECT_EQ(applicationData, config);
}
#endif

}  // namespace
}  // namespace corvantide
