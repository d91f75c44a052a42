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
    // A folder per process under gtest's temp dir, so parallel test binaries never write the same
    // package files.
    folder_ = fs::path(::testing::TempDir()) / ("mac-window-" + std::to_string(::getpid()));
    fs::create_directories(folder_);
    MacUpdateFlow::Services services;
    // Every link the window opens leads into unit_, and the unit count always reports one, so no
    // USB device is needed.
    services.links = sim::SimulatedLinkFactory(unit_);
    services.countUnits = [] { return 1; };
    // The close callback counts closes and records whether closing stopped a running update;
    // Escape and quit-during-update tests read both.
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
  // The three enabled flags in the fixed order Open, Refresh, Update, which every state check
  // below compares against.
  std::array<bool, 3> buttons() {
    return {content().button(MacButton::Open).isEnabled(), content().button(MacButton::Refresh).isEnabled(),
            content().button(MacButton::Update).isEnabled()};
  }
  // Null when no box is showing or the current box holds something other than a MacAlert.
  MacAlert* alert() {
    BoxWindow* current = window_->boxes().current();
    return current ? dynamic_cast<MacAlert*>(&current->content()) : nullptr;
  }
  // Waits for an alert, answers it with button 0 and waits until no box is left. If none ever
  // appears it returns an empty request after the failed expectation, so the caller's checks fail
  // instead of crashing on a null alert.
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
    // The predicate never holds, so this just pumps the message loop until the limit of 20 runs
    // out, letting the click's effects play out.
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
  // The content keeps a fixed 1126 by 552 size, which every pixel position below depends on.
  EXPECT_EQ(content().getWidth(), 1126);
  EXPECT_EQ(content().getHeight(), 552);
  const juce::Image image = testkit::Snapshot(content());
  testkit::KeepPicture(image, "updater-mac-window-headless.png");

  EXPECT_EQ(content().versionLabel().getText(), "Updater 2.1.0");
  EXPECT_EQ(content().componentLabel().getText(), "0/2");
  EXPECT_EQ(content().statusField().getText(), "Ready,Please Push Start button");
  EXPECT_EQ(content().pathField().getText(), juce::String(path));
  // Five step labels, read as "STEP 1" to "STEP 5".
  for (size_t i = 0; i < 5; ++i) {
    EXPECT_EQ(content().stepLabels()[i].getText(), "STEP " + juce::String(static_cast<int>(i) + 1));
  }
  for (const juce::Label& label : content().messageLabels()) {
    EXPECT_FALSE(label.getText().isEmpty());
    // Each message must fit its label's width in its own font and leave more than 50 near-white
    // pixels (tolerance 2) in the snapshot, so no text is clipped or invisible.
    EXPECT_LE(label.getFont().getStringWidthFloat(label.getText()), label.getWidth()) << label.getText();
    EXPECT_GT(PixelsOf(image, AreaOf(label, content()), juce::Colours::white, 2), 50) << label.getText();
  }
  EXPECT_GT(PixelsOf(image, AreaOf(content().versionLabel(), content()), juce::Colours::white, 2), 30);
  EXPECT_GT(PixelsOf(image, AreaOf(content().processLabel(), content()), juce::Colours::black, 2), 20);
  EXPECT_GT(PixelsOf(image, AreaOf(content().pathField(), content()), juce::Colours::black, 2), 50);
  const juce::Rectangle<int> field = AreaOf(content().pathField(), content());
  // Four pixels in from the path field's right edge, on its centre row, the background shows
  // white, not text.
  EXPECT_EQ(image.getPixelAt(field.getRight() - 4, field.getCentreY()), juce::Colours::white);

  // What the package holds, in step 3 under the path, above step 4.
  ASSERT_TRUE(content().detailsView().isVisible());
  const juce::Rectangle<int> details = AreaOf(content().detailsView(), content());
  EXPECT_EQ(content().detailsTable().details().components.size(), 2u);
  EXPECT_GT(PixelsOf(image, details, juce::Colours::white, 2), 300);
  // The details view must lie between the bottom of the path field and the top of the fourth step
  // label (index 3).
  EXPECT_GE(details.getY(), content().pathField().getBottom());
  EXPECT_LE(details.getBottom(), content().stepLabels()[3].getY());

  // CustomProgressBar: enlarged at start, white track, filled up to its value.
  const juce::Rectangle<int> bar = content().progressBar().getBounds();
  // The bar ends up at x 150, y 360, 640 wide and 33 high.
  EXPECT_EQ(bar, juce::Rectangle<int>(150, 354, 640, 20).withY(360).withHeight(33));
  // With the value 50 set above, a point a quarter along the bar must be filled and a point three
  // quarters along must show the white track.
  EXPECT_EQ(image.getPixelAt(bar.getX() + bar.getWidth() / 4, bar.getCentreY()), kFill);
  EXPECT_EQ(image.getPixelAt(bar.getX() + bar.getWidth() * 3 / 4, bar.getCentreY()), juce::Colours::white);

  // CustomButton: the bezel, then the inside from 3 points in filled dark,
  // the white title.
  for (MacButton which : {MacButton::Open, MacButton::Refresh, MacButton::Update}) {
    const juce::Rectangle<int> area = AreaOf(content().button(which), content());
    // Three pixels in from the top-left corner the fill is dark, while one pixel in on the centre
    // row is still bezel.
    EXPECT_EQ(image.getPixelAt(area.getX() + 3, area.getY() + 3), kDark);
    EXPECT_NE(image.getPixelAt(area.getX() + 1, area.getCentreY()), kDark);
    EXPECT_GT(PixelsOf(image, area.reduced(3), juce::Colours::white, 2), 20);
  }
}

// The component and process labels sit one under the other beside the bar:
// their digits never touch, whatever the scale the window is drawn at.
TEST_F(MacWindowTest, TheTwoCountersNeverOverlapAtAnyScale) {
  // Eights give the widest, tallest digits, the case most likely to make the two labels collide.
  content().setComponentLabel("88/88");
  content().setProcessLabel("88/88");
  const juce::Rectangle<int> column =
      content().componentLabel().getBounds().getUnion(content().processLabel().getBounds());
  for (const float scale : {1.0f, 1.25f, 1.5f, 2.0f, 3.0f}) {
    const juce::Image image = content().createComponentSnapshot(content().getLocalBounds(), true, scale);
    // Rows of the column with dark pixels, top to bottom: two runs with a gap.
    std::vector<bool> inked;
    // The snapshot is drawn at the given scale, so the column's bounds are scaled too and rounded
    // outward to whole pixels.
    const auto area = (column.toFloat() * scale).getSmallestIntegerContainer();
    for (int y = area.getY(); y < area.getBottom(); ++y) {
      bool any = false;
      for (int x = area.getX(); x < area.getRight() && !any; ++x)
        any = image.getPixelAt(x, y).getBrightness() < 0.35f;
      inked.push_back(any);
    }
    int runs = 0;
    // A run starts at each inked row whose previous row is blank; rows F T T F T T give 2, and
    // touching labels would give 1.
    for (size_t i = 0; i < inked.size(); ++i) runs += inked[i] && (i == 0 || !inked[i - 1]);
    EXPECT_EQ(runs, 2) << "at scale " << scale;
  }
}

// The buttons' titles sit on their dark fill, descenders ("p") included.
TEST_F(MacWindowTest, ButtonTitlesStayOnTheirFill) {
  // The window's three buttons plus both buttons of a two-button alert, whose longer title
  // "Continue updating" tests a wide text.
  std::vector<DarkButton*> buttons = {&content().button(MacButton::Open),
                                      &content().button(MacButton::Update),
                                      &content().button(MacButton::Refresh)};
  MacAlert alert({"Corvantide Updater", "Stop?", "", AlertStyle::Warning, {"Exit", "Continue updating"}});
  alert.resized();
  buttons.push_back(&alert.button(0));
  buttons.push_back(&alert.button(1));
  for (DarkButton* button : buttons) {
    const juce::Image titled = testkit::Snapshot(*button);
    const juce::String title = button->getButtonText();
    button->setButtonText("");
    // Snapshotting again with an empty title isolates the title: any pixel that differs by more
    // than 2 between the two images belongs to it.
    const juce::Image blank = testkit::Snapshot(*button);
    button->setButtonText(title);
    const juce::Rectangle<int> fill = button->fillArea();
    int inside = 0, outside = 0, lowest = 0;
    for (int y = 0; y < titled.getHeight(); ++y) {
      for (int x = 0; x < titled.getWidth(); ++x) {
        if (testkit::Near(titled.getPixelAt(x, y), blank.getPixelAt(x, y), 2)) continue;
        (fill.contains(x, y) ? inside : outside) += 1;
        lowest = std::max(lowest, y);
      }
    }
    EXPECT_GT(inside, 20) << title;
    EXPECT_EQ(outside, 0) << title;
    // getBottom is one past the last row, so the title must stop short of the fill's last row, not
    // merely inside it.
    EXPECT_LT(lowest, fill.getBottom() - 1)
        << title << ": the lowest row of the title touches the fill's edge";
  }
}

// An alert keeps a normal size whatever its text.
TEST_F(MacWindowTest, AnAlertKeepsANormalSizeWithAVeryLongText) {
  MacAlert alert({"Corvantide Updater",
                  "Error",
                  "File can't open: " + std::string(4000, 'x') + ".",
                  AlertStyle::Warning,
                  {}});
  // Width is fixed at 460 and height capped at 420 however long the informative text is.
  EXPECT_EQ(alert.getWidth(), 460);
  EXPECT_LE(alert.getHeight(), 420);
}

TEST_F(MacWindowTest, EscapeClosesTheWindowWhenNoUpdateRuns) {
  // Escape is consumed, closes once and, with no update running, reports no stopped run.
  EXPECT_TRUE(content().keyPressed(juce::KeyPress(juce::KeyPress::escapeKey)));
  EXPECT_EQ(closed_, 1);
  EXPECT_FALSE(stoppedRun_);
}

TEST_F(MacWindowTest, ButtonsThroughEveryState) {
  using States = std::array<bool, 3>;
  // No package.
  EXPECT_EQ(buttons(), (States{true, false, false}));
  // Package open (refresh runs at once).
  const std::string good =
      testkit::writePackage(folder_ / "fw.dat", 1, {{"R8 code", std::vector<uint8_t>(900, 1)}});
  // Opening a valid package runs the refresh at once, so all three buttons are enabled without
  // pressing Refresh.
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
  // Opening a broken file still returns true; the refusal arrives as an alert and the window drops
  // back to the no-package state.
  ASSERT_TRUE(window_->open((folder_ / "bad.dat").string()));
  const AlertRequest refused = answerAlert();
  EXPECT_EQ(refused.informativeText, "File can't open: " + (folder_ / "bad.dat").string() + ".");
  EXPECT_EQ(buttons(), (States{true, false, false}));
  // Another edition: "Incompatible file! " and the package stays open.
  ASSERT_TRUE(window_->open(testkit::writePackage(folder_ / "cp.dat", 2, {{"R8 code", {1, 2, 3}}})));
  press(MacButton::Update);
  EXPECT_EQ(answerAlert().informativeText, "Incompatible file! ");
  EXPECT_EQ(buttons(), (States{true, true, true}));
  // Only the first update's 900 bytes reached the unit; the refused update sent none.
  EXPECT_EQ(unit_.counters().dataPackets, 2);
}

TEST_F(MacWindowTest, UpdatingDisablesAllThreeAndQuittingAsksThenStops) {
  ASSERT_TRUE(window_->open(
      testkit::writePackage(folder_ / "big.dat", 1, {{"R8 voice", std::vector<uint8_t>(16 << 20, 7)}})));
  press(MacButton::Update);
  ASSERT_TRUE(window_->logic().updateRunning());
  EXPECT_EQ(buttons(), (std::array<bool, 3>{false, false, false}));
  // Escape during the update asks first; Stop ends at once: the worker
  // stops at its next transfer and nothing waits for the rest.
  const auto start = std::chrono::steady_clock::now();
  content().keyPressed(juce::KeyPress(juce::KeyPress::escapeKey));
  ASSERT_NE(alert(), nullptr);
  EXPECT_EQ(alert()->request().message, MacUpdateFlow::kStopQuestion);
  // The default button, button 0, is "Continue updating", so Return keeps the update going; button
  // 1 stops it.
  EXPECT_EQ(alert()->defaultButton(), &alert()->button(0));
  EXPECT_EQ(alert()->button(0).getButtonText(), "Continue updating");
  EXPECT_EQ(closed_, 0);
  alert()->button(1).triggerClick();
  ASSERT_TRUE(RunUntil([this] { return closed_ == 1; }));
  EXPECT_TRUE(stoppedRun_);
  // Destroying the window falls inside the timed span, so any wait on the worker counts against
  // the 1000 ms bound.
  window_.reset();
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(1000));
  // The packet count must stay below 16 MiB divided by 502, so the update cannot have reached the
  // end of the component.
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
  // Two copies are queued; the box queue shows one at a time, so the second appears only after the
  // first is answered.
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
      // Buttons are laid out from the right: each later index sits further left than the one
      // before.
      EXPECT_LT(alert.button(i).getX(), alert.button(i - 1).getX());
    }
  }
  EXPECT_EQ(boxes.current()->getName(), juce::String(c.request.title));
  // Return on the default button answers the first box with the case's returnAnswer.
  dynamic_cast<DarkButton*>(alert.defaultButton())->keyPressed(juce::KeyPress(juce::KeyPress::returnKey));
  RunUntil([&] { return answers.size() == 1; });
  // Escape on the second box answers 0, the same as a one-button alert's OK or a question's Exit.
  boxes.current()->keyPressed(juce::KeyPress(juce::KeyPress::escapeKey));
  RunUntil([&] { return answers.size() == 2; });
  EXPECT_EQ(answers, (std::vector<int>{c.returnAnswer, 0}));
}

// A one-button error alert and a two-button question; their pictures are named by button count.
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
