// SPDX-License-Identifier: GPL-3.0-or-later
// The Windows-style window with its logic, headless, against the simulated
// unit: the buttons through every state of the window, and closing during
// an update.
#include "updater_win/gui/UpdaterWindow.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>

#include "sim/update/SimulatedLink.h"
#include "tests/support/Snapshot.h"
#include "tests/support/UpdatePackageFile.h"
#include "updater_win/gui/PackageDetailsBox.h"
#include "updater_win/gui/UpdaterMessageBox.h"

namespace corvantide {
namespace {

namespace fs = std::filesystem;
using testkit::RunUntil;

class UpdaterWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = fs::path(::testing::TempDir()) / ("updater-window-" + std::to_string(::getpid()));
    fs::create_directories(folder_);
    UpdaterWindow::Setup setup;
    setup.makeLinks = [this](const Alert&) { return sim::SimulatedLinkFactory(unit_); };
    setup.log = [](const std::string&) {};
    setup.closed = [this](bool stoppedRun) {
      ++closed_;
      stoppedRun_ = stoppedRun;
    };
    window_ = std::make_unique<UpdaterWindow>(std::move(setup));
  }
  void TearDown() override {
    window_.reset();
    fs::remove_all(folder_);
  }

  std::string package(const std::string& name, const testkit::PackageComponents& components) {
    return testkit::writePackage(folder_ / name, 1, components);
  }
  // The buttons as (select, start).
  std::pair<bool, bool> buttons() {
    return {window_->dialog().selectFileButton().isEnabled(),
            window_->dialog().startUpdateButton().isEnabled()};
  }
  UpdaterMessageBox* box() {
    BoxWindow* current = window_->boxes().current();
    return current ? dynamic_cast<UpdaterMessageBox*>(&current->content()) : nullptr;
  }
  // Waits for a box and answers OK; its text.
  juce::String answerBox() {
    EXPECT_TRUE(RunUntil([this] { return box() != nullptr; }));
    if (box() == nullptr) return {};
    const juce::String text = box()->text();
    box()->okButton().triggerClick();
    EXPECT_TRUE(RunUntil([this] { return window_->boxes().current() == nullptr; }));
    return text;
  }
  void press(DarkButton& button) {
    button.triggerClick();
    RunUntil([] { return false; }, 20);
  }

  juce::ScopedJuceInitialiser_GUI gui_;
  fs::path folder_;
  sim::UpdateModeUnit unit_;
  std::unique_ptr<UpdaterWindow> window_;
  int closed_ = 0;
  bool stoppedRun_ = false;
};

TEST_F(UpdaterWindowTest, ButtonsThroughEveryState) {
  UpdateDialog& dialog = window_->dialog();
  // No package: start disabled.
  EXPECT_EQ(buttons(), std::make_pair(true, false));
  EXPECT_EQ(dialog.versionLabel().getText(), "Updater 2.1.0");

  // A package loaded: start enabled, the path shown, the bar at 0.
  const std::string good = package("fw-FS.dat", {{"R8 code", std::vector<uint8_t>(3000, 0x5A)}});
  EXPECT_TRUE(window_->choose(good));
  EXPECT_EQ(buttons(), std::make_pair(true, true));
  EXPECT_EQ(dialog.pathBox().getText(), juce::String(good));

  // Updating, then idle again after the finished box.
  press(dialog.startUpdateButton());
  EXPECT_EQ(answerBox(), "Update finished. Please reboot the Corvantide.");
  EXPECT_EQ(buttons(), std::make_pair(true, true));
  EXPECT_EQ(dialog.counter().getText(), "1/1");
  EXPECT_EQ(dialog.progressBar().percent(), 100);

  // A failed selection: "Invalid file!" and start disabled again.
  { std::ofstream(folder_ / "bad.dat") << "not a package"; }
  EXPECT_TRUE(window_->choose((folder_ / "bad.dat").string()));
  EXPECT_EQ(answerBox(), "Invalid file!");
  EXPECT_EQ(buttons(), std::make_pair(true, false));

  // An error box leaves both enabled.
  EXPECT_TRUE(window_->choose(good));
  unit_.options().flashFailOffset = 0;
  press(dialog.startUpdateButton());
  EXPECT_TRUE(answerBox().startsWith("Update error. "));
  EXPECT_TRUE(RunUntil([this] { return !window_->logic().updateRunning(); }));
  RunUntil([] { return false; }, 20);
  EXPECT_EQ(buttons(), std::make_pair(true, true));
}

// A file name that is no UTF-8 (Latin-1 here): the window reads that very
// file, shows its name with a replacement character, and Details... shows
// what it holds in a box before anything is written.
TEST_F(UpdaterWindowTest, ALatin1NameOpensItsFileAndDetailsShowWhatItHolds) {
  const std::string path = package("caf\xE9-FS.dat", {{"R8 code", std::vector<uint8_t>(3000, 0x5A)}});
  UpdateDialog& dialog = window_->dialog();
  EXPECT_FALSE(dialog.detailsButton().isEnabled());
  EXPECT_TRUE(window_->choose(path));
  EXPECT_TRUE(window_->logic().packageLoaded());
  EXPECT_EQ(window_->logic().package().m_name, path);
  EXPECT_TRUE(dialog.pathBox().getText().endsWith(juce::String::fromUTF8("caf\xEF\xBF\xBD-FS.dat")))
      << dialog.pathBox().getText();

  ASSERT_TRUE(dialog.detailsButton().isEnabled());
  press(dialog.detailsButton());
  BoxWindow* current = window_->boxes().current();
  ASSERT_NE(current, nullptr);
  auto* details = dynamic_cast<PackageDetailsBox*>(&current->content());
  ASSERT_NE(details, nullptr);
  EXPECT_TRUE(details->heading().endsWith(juce::String::fromUTF8("caf\xEF\xBF\xBD-FS.dat")));
  EXPECT_EQ(details->table().details().components.size(), 1u);
  EXPECT_EQ(unit_.counters().requests, 0);
  details->okButton().triggerClick();
  ASSERT_TRUE(RunUntil([this] { return window_->boxes().current() == nullptr; }));
}

TEST_F(UpdaterWindowTest, ClosingDuringAnUpdateAsksFirstAndStopEndsAtOnce) {
  unit_.options().subBoard = sim::ControllerVariant::Gd32;
  window_->choose(package(
      "gd32.dat", {{"gd32 code", std::vector<uint8_t>(100, 1)}, {"R8 code", std::vector<uint8_t>(100, 2)}}));
  press(window_->dialog().startUpdateButton());
  // The worker now waits 2 s before it hides the note: both buttons are off.
  ASSERT_TRUE(RunUntil([this] { return window_->logic().updateRunning() && !buttons().first; }));
  EXPECT_EQ(buttons(), std::make_pair(false, false));

  // Escape asks; Escape on the question (as its default button) goes on.
  window_->dialog().keyPressed(juce::KeyPress(juce::KeyPress::escapeKey));
  ASSERT_NE(box(), nullptr);
  EXPECT_EQ(box()->text(), juce::String(std::string(UpdateWindowLogic::kStopQuestion)));
  EXPECT_EQ(box()->defaultButton(), &box()->okButton());
  EXPECT_EQ(box()->okButton().getButtonText(), "Continue updating");
  window_->boxes().current()->keyPressed(juce::KeyPress(juce::KeyPress::escapeKey));
  ASSERT_TRUE(RunUntil([this] { return box() == nullptr; }));
  EXPECT_EQ(closed_, 0);
  EXPECT_TRUE(window_->logic().updateRunning());

  // Asked again, Stop ends the program at once, as a stopped run.
  window_->dialog().keyPressed(juce::KeyPress(juce::KeyPress::escapeKey));
  ASSERT_NE(box(), nullptr);
  const auto start = std::chrono::steady_clock::now();
  box()->exitButton().triggerClick();
  ASSERT_TRUE(RunUntil([this] { return closed_ == 1; }));
  EXPECT_TRUE(stoppedRun_);
  window_.reset();
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(1000));
  // The pause comes before the controller's data, and once the window had
  // closed the worker wrote nothing more.
  EXPECT_EQ(unit_.counters().dataPackets, 0);
}

TEST_F(UpdaterWindowTest, ClosingWithoutAnUpdateDoesNotAsk) {
  window_->dialog().keyPressed(juce::KeyPress(juce::KeyPress::escapeKey));
  EXPECT_EQ(closed_, 1);
  EXPECT_FALSE(stoppedRun_);
  EXPECT_EQ(box(), nullptr);
}

}  // namespace
}  // namespace corvantide
