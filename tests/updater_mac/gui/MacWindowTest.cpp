// SPDX-License-Identifier: GPL-3.0-or-later
// The macOS-style window, headless: its controls, texts and colours from a
// snapshot, its alerts, and, with its logic against the simulated unit, the
// buttons through every state of the window.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>

#include "sim/update/SimulatedLink.h"
#include "tests/support/Snapshot.h"
#include "tests/support/UpdatePackageFile.h"
#include "updater_mac/gui/MacAlert.h"
#include "updater_mac/gui/MacUpdaterWindow.h"
#include "updater_widgets/UpdaterFont.h"

namespace corvantide {
namespace {

namespace fs = std::filesystem;
using testkit::AreaOf;
using testkit::PixelsOf;
using testkit::RunUntil;

const juce::Colour kDark(67, 25, 15);
const juce::Colour kFill(255, 156, 40);

class MacWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(UpdaterFont::install());
    folder_ = fs::path(::testing::TempDir()) / ("mac-window-" + std::to_string(::getpid()));
    fs::create_directories(folder_);
    MacUpdateFlow::Services services;
    services.links = sim::SimulatedLinkFactory(unit_);
    services.countUnits = [] { return 1; };
    window_ = std::make_unique<MacUpdaterWindow>(std::move(services), [this](bool stoppedRun) {
      ++closed_;
      stoppedRun_ = stoppedRun;
    });
  }
  void TearDown() override {
    window_.reset();
    fs::remove_all(folder_);
  }

  MainWindowContent& content() { return window_->content(); }
  std::array<bool, 3> buttons() {
    return {content().button(MacButton::Open).isEnabled(), content().button(MacButton::Refresh).isEnabled(),
            content().button(MacButton::Update).isEnabled()};
  }
  MacAlert* alert() {
    BoxWindow* current = window_->boxes().current();
    return current ? dynamic_cast<MacAlert*>(&current->content()) : nullptr;
  }
  AlertRequest answerAlert() {
    EXPECT_TRUE(RunUntil([this] { return alert() != nullptr; }));
    if (alert() == nullptr) return {};
    const AlertRequest request = alert()->request();
    alert()->button(0).triggerClick();
    EXPECT_TRUE(RunUntil([this] { return window_->boxes().current() == nullptr; }));
    return request;
  }
  void press(MacButton which) {
    content().button(which).triggerClick();
    RunUntil([] { return false; }, 20);
  }

  juce::ScopedJuceInitialiser_GUI gui_;
  fs::path folder_;
  sim::UpdateModeUnit unit_;
  std::unique_ptr<MacUpdaterWindow> window_;
  int closed_ = 0;
  bool stoppedRun_ = false;
};

TEST_F(MacWindowTest, ShowsEveryControlWithItsTextAndColours) {
  const std::string path = testkit::writePackage(
      folder_ / "fw.dat", 1,
      {{"R8 code", std::vector<uint8_t>(100, 1)}, {"R8 voice", std::vector<uint8_t>(100, 2)}});
  ASSERT_TRUE(window_->open(path));
  content().setProgress(50);
  content().setProcessLabel("1/2");
  EXPECT_EQ(content().getWidth(), 1126);
  EXPECT_EQ(content().getHeight(), 552);
  const juce::Image image = testkit::Snapshot(content());
  testkit::KeepPicture(image, "updater-mac-window-headless.png");

  EXPECT_EQ(content().versionLabel().getText(), "Updater 2.1.0");
  EXPECT_EQ(content().componentLabel().getText(), "0/2");
  EXPECT_EQ(content().statusField().getText(), "Ready,Please Push Start button");
  EXPECT_EQ(content().pathField().getText(), juce::String(path));
  for (size_t i = 0; i < 5; ++i) {
    EXPECT_EQ(content().stepLabels()[i].getText(), "STEP " + juce::String(static_cast<int>(i) + 1));
  }
  for (const juce::Label& label : content().messageLabels()) {
    EXPECT_FALSE(label.getText().isEmpty());
    EXPECT_LE(label.getFont().getStringWidthFloat(label.getText()), label.getWidth()) << label.getText();
    EXPECT_GT(PixelsOf(image, AreaOf(label, content()), juce::Colours::white, 2), 50) << label.getText();
  }
  EXPECT_GT(PixelsOf(image, AreaOf(content().versionLabel(), content()), juce::Colours::white, 2), 30);
  EXPECT_GT(PixelsOf(image, AreaOf(content().processLabel(), content()), juce::Colours::black, 2), 20);
  EXPECT_GT(PixelsOf(image, AreaOf(content().pathField(), content()), juce::Colours::black, 2), 50);
  const juce::Rectangle<int> field = AreaOf(content().pathField(), content());
  EXPECT_EQ(image.getPixelAt(field.getRight() - 4, field.getCentreY()), juce::Colours::white);

  // CustomProgressBar: enlarged at start, white track, filled up to its value.
  const juce::Rectangle<int> bar = content().progressBar().getBounds();
  EXPECT_EQ(bar, juce::Rectangle<int>(150, 354, 640, 20).withY(360).withHeight(33));
  EXPECT_EQ(image.getPixelAt(bar.getX() + bar.getWidth() / 4, bar.getCentreY()), kFill);
  EXPECT_EQ(image.getPixelAt(bar.getX() + bar.getWidth() * 3 / 4, bar.getCentreY()), juce::Colours::white);

  // CustomButton: the bezel, then the inside from 3 points in filled dark,
  // the white title.
  for (MacButton which : {MacButton::Open, MacButton::Refresh, MacButton::Update}) {
    const juce::Rectangle<int> area = AreaOf(content().button(which), content());
    EXPECT_EQ(image.getPixelAt(area.getX() + 3, area.getY() + 3), kDark);
    EXPECT_NE(image.getPixelAt(area.getX() + 1, area.getCentreY()), kDark);
    EXPECT_GT(PixelsOf(image, area.reduced(3), juce::Colours::white, 2), 20);
  }
}

TEST_F(MacWindowTest, ButtonsThroughEveryState) {
  using States = std::array<bool, 3>;
  // No package.
  EXPECT_EQ(buttons(), (States{true, false, false}));
  // Package open (refresh runs at once).
  const std::string good =
      testkit::writePackage(folder_ / "fw.dat", 1, {{"R8 code", std::vector<uint8_t>(900, 1)}});
  ASSERT_TRUE(window_->open(good));
  EXPECT_EQ(buttons(), (States{true, true, true}));
  // Updating, then finished.
  press(MacButton::Update);
  const AlertRequest finished = answerAlert();
  EXPECT_EQ(finished.message, "Information");
  EXPECT_EQ(finished.informativeText, "Update finished.Please reboot the Corvantide.");
  EXPECT_EQ(finished.style, AlertStyle::Informational);
  EXPECT_EQ(buttons(), (States{true, true, true}));
  EXPECT_EQ(content().processLabel().getText(), "1/1");
  // A failed open: back to no package.
  { std::ofstream(folder_ / "bad.dat") << "not a package"; }
  ASSERT_TRUE(window_->open((folder_ / "bad.dat").string()));
  const AlertRequest refused = answerAlert();
  EXPECT_EQ(refused.informativeText, "File can't open: " + (folder_ / "bad.dat").string() + ".");
  EXPECT_EQ(buttons(), (States{true, false, false}));
  // Another edition: "Incompatible file! " and the package stays open.
  ASSERT_TRUE(window_->open(testkit::writePackage(folder_ / "cp.dat", 2, {{"R8 code", {1, 2, 3}}})));
  press(MacButton::Update);
  EXPECT_EQ(answerAlert().informativeText, "Incompatible file! ");
  EXPECT_EQ(buttons(), (States{true, true, true}));
  EXPECT_EQ(unit_.counters().dataPackets, 2);
}

TEST_F(MacWindowTest, UpdatingDisablesAllThreeAndQuittingAsksThenStops) {
  ASSERT_TRUE(window_->open(
      testkit::writePackage(folder_ / "big.dat", 1, {{"R8 voice", std::vector<uint8_t>(16 << 20, 7)}})));
  press(MacButton::Update);
  ASSERT_TRUE(window_->logic().updateRunning());
  EXPECT_EQ(buttons(), (std::array<bool, 3>{false, false, false}));
  // Quitting during the update asks first; Stop ends at once: the worker
  // stops at its next transfer and nothing waits for the rest.
  const auto start = std::chrono::steady_clock::now();
  window_->close();
  ASSERT_NE(alert(), nullptr);
  EXPECT_EQ(alert()->request().message, MacUpdateFlow::kStopQuestion);
  EXPECT_EQ(alert()->defaultButton(), &alert()->button(0));
  EXPECT_EQ(alert()->button(0).getButtonText(), "Continue updating");
  EXPECT_EQ(closed_, 0);
  alert()->button(1).triggerClick();
  ASSERT_TRUE(RunUntil([this] { return closed_ == 1; }));
  EXPECT_TRUE(stoppedRun_);
  window_.reset();
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(1000));
  EXPECT_LT(unit_.counters().dataPackets, (16 << 20) / 502);
}

struct AlertCase {
  AlertRequest request;
  std::vector<std::string> titles;  // from the right
  int returnAnswer;                 // Return on the default button
};

class MacAlertCases : public ::testing::TestWithParam<AlertCase> {
 protected:
  void SetUp() override { ASSERT_TRUE(UpdaterFont::install()); }
  juce::ScopedJuceInitialiser_GUI gui_;
};

TEST_P(MacAlertCases, ButtonsFromTheRightAndKeys) {
  const AlertCase& c = GetParam();
  juce::Component owner;
  BoxQueue boxes(owner);
  std::vector<int> answers;
  for (int i = 0; i < 2; ++i) {
    boxes.show(c.request.title, std::make_unique<MacAlert>(c.request), [&](int a) { answers.push_back(a); });
  }
  auto& alert = dynamic_cast<MacAlert&>(boxes.current()->content());
  alert.resized();
  testkit::KeepPicture(testkit::Snapshot(alert),
                       "updater-mac-alert-" + std::to_string(c.titles.size()) + ".png");
  ASSERT_EQ(alert.buttonCount(), c.titles.size());
  for (size_t i = 0; i < c.titles.size(); ++i) {
    EXPECT_EQ(alert.button(i).getButtonText(), juce::String(c.titles[i]));
    if (i > 0) {
      EXPECT_LT(alert.button(i).getX(), alert.button(i - 1).getX());
    }
  }
  EXPECT_EQ(boxes.current()->getName(), juce::String(c.request.title));
  dynamic_cast<DarkButton*>(alert.defaultButton())->keyPressed(juce::KeyPress(juce::KeyPress::returnKey));
  RunUntil([&] { return answers.size() == 1; });
  boxes.current()->keyPressed(juce::KeyPress(juce::KeyPress::escapeKey));
  RunUntil([&] { return answers.size() == 2; });
  EXPECT_EQ(answers, (std::vector<int>{c.returnAnswer, 0}));
}

INSTANTIATE_TEST_SUITE_P(
    Alerts, MacAlertCases,
    ::testing::Values(
        AlertCase{{"Corvantide Updater", "Error", "Incompatible file! ", AlertStyle::Warning, {}}, {"OK"}, 0},
        AlertCase{{"Corvantide Updater",
                   "Please make sure the connected unit is Corvantide Compact.",
                   "",
                   AlertStyle::Warning,
                   {"Exit", "Continue"}},
                  {"Exit", "Continue"},
                  0}));

}  // namespace
}  // namespace corvantide
