// SPDX-License-Identifier: GPL-3.0-or-later
// The update window's logic against a recording view and the simulated unit:
// every message and prompt, the compatibility check, the counter and the
// progress bar, the note, and the results of a run.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <thread>

#include "tests/engine/job/JobFixture.h"
#include "tests/support/UpdatePackageFile.h"
#include "tests/updater_win/RecordingView.h"
#include "updater_win/UpdaterInfo.h"

namespace corvantide::testkit {
namespace {

namespace fs = std::filesystem;
using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using testkit::Bytes;
using testkit::Pattern;

const Box kFinished{"Update finished. Please reboot the Corvantide.", false, false};
// Asked before a package without an edition is written; Exit is the default.
const Box kNoEdition{"This package names no edition; the unit cannot be checked.", true, true};
// The text that BoxingLink passes to its alert. The tests expect the window to show it as a plain
// box, neither in the error colour nor as a question.
constexpr const char* kPipeError =
    "Error opening Write device: PIPE01\n\nApplication is aborting.\nReset hardware and try again.";

// Where a link shows its box, as the driver link does when a pipe will not
// open: before the write with this number (from 1; 0 never), on the thread
// that runs the link.
struct LinkBox {
  // The counter is compared after it is incremented, so with 3 the first two writes pass untouched
  // and the third one shows the box. Because writes is never reset, the count runs on across every
  // link and every run made within one test.
  int write = 0;
  // Incremented by whichever thread runs the link, which is the worker and not the test.
  std::atomic<int> writes{0};
  // Set and cleared on the worker's thread while the test's thread polls it. It stays true for as
  // long as the alert has not returned, and that is how a test tells that the worker is still held
  // inside the box.
  std::atomic<bool> showing{false};  // the link is inside its box
};

// Forwards every call to the wrapped link unchanged. Only write adds anything: the box, shown once
// at the chosen write.
class BoxingLink : public BulkLink {
 public:
  BoxingLink(std::unique_ptr<BulkLink> inner, Alert alert, LinkBox& box)
      : inner_(std::move(inner)), alert_(std::move(alert)), box_(box) {}
  const char* kind() const override { return inner_->kind(); }
  bool open() override { return inner_->open(); }
  bool isOpen() const override { return inner_->isOpen(); }
  void close() override { inner_->close(); }
  // The box comes before the wrapped write, and that write still happens once the alert returns.
  // The data is therefore only delayed, never dropped, and the unit's counters show whether the
  // worker got past the box.
  int write(const uint8_t* data, int count) override {
    if (++box_.writes == box_.write) {
      box_.showing = true;
      alert_(kPipeError);
      box_.showing = false;
    }
    return inner_->write(data, count);
  }
  int read(uint8_t* buffer, int count, int& delivered) override {
    return inner_->read(buffer, count, delivered);
  }

 private:
  std::unique_ptr<BulkLink> inner_;
  Alert alert_;
  LinkBox& box_;
};

// Wraps each link that the inner factory makes. Every wrapper shares the one alert and the one
// LinkBox, so the write count covers all links of a run. The box is captured by reference and must
// outlive the factory; the fixture's boxAt does.
LinkFactory BoxBeforeWrite(LinkFactory inner, Alert alert, LinkBox& box) {
  return [inner = std::move(inner), alert = std::move(alert), &box] {
    auto links = inner();
    for (auto& link : links) link = std::make_unique<BoxingLink>(std::move(link), alert, box);
    return links;
  };
}

// Shown when a chosen file is refused as a package.
const Box kInvalid{"Invalid file!", false, false};
// Shown when the dialog returns no path. RecordingView's dialog returns none when no answer is
// queued.
const Box kNoFile{"No file selected.", false, false};

// Every test gets a fresh simulated unit, tap, view, log and window. Members are built in
// declaration order, and window is declared last so that services() captures members that already
// exist.
class UpdateWindowTest : public ::testing::Test {
 protected:
  // The SessionState singleton carries flags such as unitWithoutIdentity and the GD32 findings
  // from one run to the next, so it is reset before each test. The directory is named by process
  // id and test name so that tests never share package files. initialise() runs here, so each test
  // starts with the version label and the buttons already set.
  void SetUp() override {
    SessionState::instance().reset();
    dir = fs::temp_directory_path() / ("update_window_" + std::to_string(::getpid()) + "_" +
                                       ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(dir);
    window.initialise();
  }
  // Removes every package the test wrote.
  void TearDown() override { fs::remove_all(dir); }

  // Writes the package into this test's directory and returns its path as a string.
  std::string package(const std::string& name, int edition, const testkit::PackageComponents& components) {
    return testkit::writePackage(dir / name, edition, components);
  }
  // Queues the path as the dialog's answer, so onSelectFile gets it at once. It returns whether a
  // package is now loaded, not whether the click was accepted.
  bool select(const std::string& path) {
    view.dialogAnswers.next.push_back(path);
    EXPECT_TRUE(window.onSelectFile());
    return window.packageLoaded();
  }
  // runUntilIdle lets the window's thread deliver the worker's calls until the run is over. The
  // result is empty when the start flow recorded no outcome.
  std::optional<StartOutcome> startAndFinish() {
    EXPECT_TRUE(window.onStartUpdate());
    window.runUntilIdle();
    return window.results().start;
  }
  // Links go through the tap on the simulated unit, wrapped so that boxAt can make one of them
  // show a box. Log lines and sleeps are recorded rather than written or waited out, so a test
  // costs no real sleep time. The fixed clock lets whole log lines be compared.
  UpdateWindowLogic::Services services() {
    UpdateWindowLogic::Services s;
    s.makeLinks = [this](Alert alert) {
      return BoxBeforeWrite(testkit::TapFactory(unit, tap), alert, boxAt);
    };
    s.log = [this](const std::string& text) { log.push_back(text); };
    s.sleep = [this](int ms) { sleeps.push_back(ms); };
    s.clock = [] { return testkit::FixedTime(); };
    return s;
  }

  fs::path dir;
  sim::UpdateModeUnit unit;
  testkit::Tap tap;
  LinkBox boxAt;
  RecordingView view;
  std::vector<std::string> log;
  std::vector<int> sleeps;
  // Built from services(), which needs view, unit, tap, boxAt, log and sleeps, all declared above
  // it.
  UpdateWindowLogic window{view, services()};
};

TEST_F(UpdateWindowTest, StartsWithItsVersionAndStartDisabled) {
  EXPECT_EQ(view.version, "Updater 2.1.0");
  EXPECT_EQ(UpdateWindowLogic::aboutText(), "Corvantide Updater Version 2.1.0");
  EXPECT_FALSE(view.buttons[WindowButton::StartUpdate]);
}

TEST_F(UpdateWindowTest, SelectingShowsThePathAndAFailedSelectionDisablesStart) {
  // No path is queued, so the dialog gives none. The click is still accepted, and the result is
  // the kNoFile box.
  EXPECT_TRUE(window.onSelectFile());
  EXPECT_FALSE(window.packageLoaded());
  EXPECT_THAT(view.boxes, ElementsAre(kNoFile));
  ASSERT_TRUE(view.lastDialog);
  EXPECT_EQ(view.lastDialog->title, "Open");
  EXPECT_THAT(view.lastDialog->filters,
              ElementsAre(std::pair<std::string, std::string>{"Data file(*.dat)", "*.dat"},
                          std::pair<std::string, std::string>{"all file(*.*)", "*.*"}));

  const std::string good = package("good.dat", 1, {{"R8 code", Pattern(10)}});
  ASSERT_TRUE(select(good));
  EXPECT_TRUE(view.buttons[WindowButton::StartUpdate]);
  EXPECT_EQ(view.path, good);
  // Loading a package resets the bar to 0.
  EXPECT_THAT(view.progress, ElementsAre(0));

  view.boxes.clear();
  std::ofstream(dir / "junk.dat") << "not a package";
  EXPECT_FALSE(select((dir / "junk.dat").string()));
  EXPECT_FALSE(view.buttons[WindowButton::StartUpdate]);
  // A refused file also drops the package loaded before it, so start cannot go on with the old
  // one.
  EXPECT_TRUE(window.package().files_info.empty());

  ASSERT_TRUE(select(good));
  // Even straight after a good package, a missing file leaves nothing loaded.
  EXPECT_FALSE(select((dir / "missing.dat").string()));
  EXPECT_FALSE(view.buttons[WindowButton::StartUpdate]);
  // The only change from the good package is the case of one letter in the component's name, and
  // the package is refused, so component names are matched with case.
  EXPECT_FALSE(select(package("odd.dat", 1, {{"R8 Code", Pattern(10)}})));
#ifndef _WIN32  // Windows has no FIFOs
  // A FIFO would wait for a writer for ever: only regular files are read.
  ASSERT_EQ(::mkfifo((dir / "fifo.dat").c_str(), 0600), 0);
  EXPECT_FALSE(select((dir / "fifo.dat").string()));
  // Four refused files give five boxes, so one of the refusals shows two.
  EXPECT_THAT(view.boxes, ElementsAre(kInvalid, kInvalid, Box{"Specified target not found.", false, false},
                                      kInvalid, kInvalid));
#endif
}

TEST_F(UpdateWindowTest, EditionComesFromTheFileNameAndNoneSkipsTheCheck) {
  unit.options().edition = 1;
  // The header's edition is 0, yet the package gets product 2 from its file name. The unit is
  // edition 1, so the check refuses the package before any start is sent.
  ASSERT_TRUE(select(package("update_CP_1.0.dat", 0, {{"R8 code", Pattern(10)}})));
  EXPECT_EQ(window.package().m_product, 2);
  EXPECT_EQ(startAndFinish(), StartOutcome::Incompatible);
  EXPECT_THAT(view.boxes, ElementsAre(Box{"Incompatible file! ", true, false}));
  EXPECT_EQ(unit.counters().starts, 0);

  // No edition at all: the unit cannot be checked, so the user is warned
  // first; Exit writes nothing, Continue writes without a check.
  view.boxes.clear();
  ASSERT_TRUE(select(package("update.dat", 0, {{"R8 code", Pattern(10)}})));
  // Taken before the prompt, so the later difference counts only the hellos of the run that
  // follows Continue.
  const int hellosBefore = unit.counters().hellos;
  view.boxAnswers.next.push_back(PromptAnswer::Exit);
  EXPECT_EQ(startAndFinish(), StartOutcome::ExitChosen);
  // Exit is chosen before the unit is spoken to at all: no hello is sent.
  EXPECT_EQ(unit.counters().hellos, hellosBefore);
  EXPECT_THAT(
      log, Contains("2026/03/04 05:06:07 This package names no edition; the unit cannot be checked. Exit"));
  view.boxAnswers.next.push_back(PromptAnswer::Continue);
  EXPECT_EQ(startAndFinish(), StartOutcome::Started);
  EXPECT_EQ(unit.counters().hellos - hellosBefore, 1);  // the component's own; no check
  // One warning each for the Exit run and the Continue run, and only the run that wrote shows the
  // finished box.
  EXPECT_THAT(view.boxes, ElementsAre(kNoEdition, kNoEdition, kFinished));
}

TEST_F(UpdateWindowTest, DetailsShowWhatThePackageHoldsBeforeAnythingIsWritten) {
  // With no package loaded, the Details button is off and the handler refuses.
  EXPECT_FALSE(view.buttons[WindowButton::Details]);
  EXPECT_FALSE(window.onShowDetails());
  ASSERT_TRUE(select(package("fs.dat", 1, {{"R8 code", Pattern(3000)}, {"stm32 code", Pattern(80)}})));
  EXPECT_TRUE(view.buttons[WindowButton::Details]);
  ASSERT_TRUE(window.onShowDetails());
  ASSERT_EQ(view.details.size(), 1u);
  // 3,000 and 80 bytes add up to the 3,080 shown. The STM32 line carries its warning before
  // anything is sent.
  EXPECT_THAT(DetailLines(view.details[0]),
              ElementsAre("Edition: Corvantide Fullsize", "1/2 R8 code, version 1.0, 3,000 bytes, main board",
                          "2/2 stm32 code, version 1.0, 80 bytes, sub-board controller (STM32): passed over "
                          "on a GD32 sub-board, which stops the update",
                          "In all: 3,080 bytes"));
  // Showing the details sent nothing to the unit.
  EXPECT_EQ(unit.counters().requests, 0);

  std::ofstream(dir / "junk.dat") << "not a package";
  EXPECT_FALSE(select((dir / "junk.dat").string()));
  // A refused file disables Details again.
  EXPECT_FALSE(view.buttons[WindowButton::Details]);
  EXPECT_FALSE(window.onShowDetails());
}

// Between a passed-over sub-board component and the next the worker pauses
// for the note: the bar and the counter stay where they were until data
// moves, and the whole run's bytes show beside them.
TEST_F(UpdateWindowTest, BarHoldsThroughTheNotesPauseAndTheWholeRunShowsBeside) {
  // Its GD32 sub-board makes the worker pass over the stm32 component and pause for the note
  // before the gd32 one.
  unit.options().subBoard = sim::ControllerVariant::Gd32;
  std::atomic<bool> sleeping{false}, resume{false};
  UpdateWindowLogic::Services paused = services();
  // The worker spins here until resume is set, and sleeping tells the test that it has reached the
  // pause.
  paused.sleep = [&](int) {
    sleeping = true;
    while (!resume) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  };
  // A view and a logic of its own, because the fixture's window was built with the recording sleep
  // and this test needs the blocking one.
  RecordingView shown;
  UpdateWindowLogic logic(shown, paused);
  logic.initialise();
  shown.dialogAnswers.next.push_back(package(
      "fs.dat", 1, {{"R8 code", Pattern(1200)}, {"stm32 code", Pattern(100)}, {"gd32 code", Pattern(100)}}));
  ASSERT_TRUE(logic.onSelectFile());
  ASSERT_TRUE(logic.onStartUpdate());
  // Delivers the worker's calls until it reaches the pause. drain then delivers whatever it queued
  // just before, so the checks below see the state at the pause.
  logic.mainThread().runWhile([&] { return !sleeping; });
  logic.mainThread().drain();
  EXPECT_EQ(shown.counters.back(), "2/3");
  EXPECT_EQ(shown.progress.back(), 100);
  // The whole run is 1,200 + 100 + 100 bytes, shown as 1.4 kB.
  EXPECT_EQ(shown.overall.back(), "1.3 kB of 1.4 kB");

  // Releases the worker from its pause.
  resume = true;
  logic.runUntilIdle();
  EXPECT_THAT(shown.counters, ElementsAre("1/3", "2/3", "3/3"));
  EXPECT_THAT(shown.progress, ElementsAre(0, 0, 0, 42, 84, 100, 0, 100, 0, 80, 100));
  // Empty with a new package; the run's from its start.
  EXPECT_EQ(shown.overall.front(), "");
  EXPECT_EQ(shown.overall[1], "0 bytes of 1.4 kB");
  EXPECT_EQ(shown.overall.back(), "1.4 kB of 1.4 kB");
  EXPECT_TRUE(logic.results().finished);
}

TEST_F(UpdateWindowTest, NoUnitGivesThreeErrorBoxesAndNoUpdate) {
  unit.unplug();
  // Loading the package does not touch the unit. The missing unit only shows once the update
  // starts.
  ASSERT_TRUE(select(package("fs.dat", 1, {{"R8 code", Pattern(10)}})));
  EXPECT_EQ(startAndFinish(), StartOutcome::CheckFailed);
  const Box error{"Update error. Failed to open USB device.", true, false};
  EXPECT_THAT(view.boxes, ElementsAre(error, error, error));
  // The first entry names the package and the second gives the reason; the two after them are not
  // checked.
  ASSERT_EQ(log.size(), 4u);
  EXPECT_EQ(log[0], "2026/03/04 05:06:07 Package: " + (dir / "fs.dat").string());
  EXPECT_EQ(log[1], "2026/03/04 05:06:07 Failed to open USB device.");
  EXPECT_FALSE(window.updateRunning());
}

TEST_F(UpdateWindowTest, HandshakeFailuresDuringTheCheckEndWithAStoppedBox) {
  unit.options().protocolVersion = 1;
  unit.options().corruptReplies = 6;  // two replies per attempt: probe and hello
  ASSERT_TRUE(select(package("fs.dat", 1, {{"R8 code", Pattern(10)}})));
  EXPECT_EQ(startAndFinish(), StartOutcome::CheckFailed);
  EXPECT_THAT(view.boxes, ElementsAre(Box{"Update stopped without an error message while checking the unit. "
                                          "Last log entry: Handshake fail.",
                                          true, false}));
  // A handshake failure counts as a silent stop: it shows a box that explains itself rather than
  // an error box.
  EXPECT_TRUE(window.results().stoppedSilently);
  EXPECT_THAT(log, Contains("2026/03/04 05:06:07 Handshake fail."));
}

// A run that ends with neither the finished box nor an error box says where
// it stopped and the last thing the unit or the link said.
struct SilentStop {
  // Used as the case's name in the test's name.
  const char* name;
  sim::UpdateUnitOptions unit;
  testkit::PackageComponents components;
  // The note calls the run should make, in order.
  std::vector<std::string> notes;
  // The whole text of the one box the run should end with.
  std::string box;
};

class SilentStops : public UpdateWindowTest, public ::testing::WithParamInterface<SilentStop> {};

// In each case the start is accepted and the run goes on, yet it ends with only the explaining
// box: no error box and no finished box. The box is shown in the error colour.
TEST_P(SilentStops, EndWithABoxThatSaysWhere) {
  unit.options() = GetParam().unit;
  // The package is written with the unit's own edition, so the compatibility check passes and the
  // stop happens later.
  ASSERT_TRUE(select(package("p.dat", GetParam().unit.edition, GetParam().components)));
  EXPECT_EQ(startAndFinish(), StartOutcome::Started);
  EXPECT_THAT(view.boxes, ElementsAre(Box{GetParam().box, true, false}));
  EXPECT_EQ(view.notes, GetParam().notes);
  EXPECT_TRUE(window.results().stoppedSilently);
  EXPECT_FALSE(window.results().stoppedByError);
  EXPECT_EQ(window.results().errorBoxes, 0);
}

// wrongStarts defaults to 0, so a unit built without it answers every start correctly.
sim::UpdateUnitOptions Unit(int edition, sim::ControllerVariant sub, sim::ControllerVariant keys,
                            int wrongStarts = 0) {
  sim::UpdateUnitOptions options;
  options.edition = edition;
  options.subBoard = sub;
  options.keyboard = keys;
  options.wrongStarts = wrongStarts;
  return options;
}

constexpr auto kStm32 = sim::ControllerVariant::Stm32;
constexpr auto kGd32 = sim::ControllerVariant::Gd32;

// Each case is named after its name field.
INSTANTIATE_TEST_SUITE_P(
    Runs, SilentStops,
    ::testing::Values(
        SilentStop{"WrongStartEcho",
                   Unit(1, kStm32, kStm32, 1),
                   {{"R8 code", Pattern(100)}, {"R8 patch", Pattern(10)}},
                   {"hide"},
                   "Update stopped without an error message at component 1/2 (R8 code). Last log entry: "
                   "Handshake success. product is 1"},
        SilentStop{
            "SubBoardVariantMissing",
            Unit(1, kGd32, kStm32),
            {{"R8 code", Pattern(100)}, {"stm32 code", Pattern(100)}},
            {"hide", "show Sub board matched failed, pass."},
            "Update stopped without an error message at component 2/2 (stm32 code). Sub board passed "
            "over: the package holds no code for its chip variant. Last log entry: Match error, pass."},
        SilentStop{
            "KeyboardVariantMissing",
            Unit(4, kStm32, kGd32),
            {{"stm32F030 code", Pattern(100)}},
            {"hide", "show Keyboard matched failed, pass."},
            "Update stopped without an error message at component 1/1 (stm32F030 code). Keyboard passed "
            "over: the package holds no code for its chip variant. Last log entry: Match error, pass."}),
    [](const auto& p) { return std::string(p.param.name); });

struct PromptCase {
  // The package's edition, which decides the prompt's text.
  int edition;
  const char* text;
};

class EditionPrompts : public UpdateWindowTest, public ::testing::WithParamInterface<PromptCase> {};

// A unit with edition 0 has no identity, so the user is asked to confirm the package's edition.
// Exit then sends no start and leaves the session marked as having a unit without identity.
TEST_P(EditionPrompts, UnitWithoutIdentityAsksAndExitStops) {
  unit.options().edition = 0;
  ASSERT_TRUE(select(package("p.dat", GetParam().edition, {{"R8 code", Pattern(10)}})));
  view.boxAnswers.next.push_back(PromptAnswer::Exit);
  EXPECT_EQ(startAndFinish(), StartOutcome::ExitChosen);
  EXPECT_THAT(view.boxes, ElementsAre(Box{GetParam().text, false, true}));
  EXPECT_EQ(unit.counters().starts, 0);
  // The flag stays set after the prompt ends.
  EXPECT_TRUE(SessionState::instance().unitWithoutIdentity);
}

INSTANTIATE_TEST_SUITE_P(
    Editions, EditionPrompts,
    ::testing::Values(PromptCase{1, "Please make sure the connected unit is Corvantide Fullsize."},
                      PromptCase{2, "Please make sure the connected unit is Corvantide Compact."},
                      PromptCase{3, "Please make sure the connected unit is Corvantide Wanderer."},
                      PromptCase{4, "Please make sure the connected unit is Corvantide Grande."}),
    [](const auto& p) { return "Edition" + std::to_string(p.param.edition); });

// Continue at the prompt runs the update. The probe's GD32 sub-board finding is not used, so the
// stm32 component is written to that chip.
TEST_F(UpdateWindowTest, ContinueAtThePromptUpdatesAndEveryProbeForgetsTheGd32Flags) {
  unit.options().edition = 0;
  unit.options().subBoard = sim::ControllerVariant::Gd32;
  // Without identity the GD32 finding is ignored, so the STM32 code is sent.
  const Bytes sub = Pattern(100);
  ASSERT_TRUE(select(package("p.dat", 2, {{"stm32 code", sub}})));
  view.boxAnswers.next.push_back(PromptAnswer::Continue);
  EXPECT_EQ(startAndFinish(), StartOutcome::Started);
  EXPECT_THAT(
      view.boxes,
      ElementsAre(Box{"Please make sure the connected unit is Corvantide Compact.", false, true}, kFinished));
  EXPECT_TRUE(SessionState::instance().unitWithoutIdentity);
  // The sub-board flash reads back the very bytes of the stm32 component.
  EXPECT_EQ(unit.flash(sim::FlashChip::SubBoard).read(0x08010000, sub.size()), sub);
}

// The flags are the probe's findings of one run: an STM32 unit after a GD32
// one gets its STM32 code.
TEST_F(UpdateWindowTest, StartForgetsTheControllerVariantsOfTheRunBefore) {
  // Left over as if from an earlier run. The test passes only if starting clears them before the
  // probe.
  SessionState::instance().subBoardIsGd32 = true;
  SessionState::instance().keyboardIsGd32 = true;
  const Bytes sub = Pattern(100, 1);
  const Bytes keys = Pattern(100, 2);
  // One stm32 component for each of the two chips. Each is expected back in its own flash.
  ASSERT_TRUE(select(package("fs.dat", 1, {{"stm32 code", sub}, {"stm32F030 code", keys}})));
  EXPECT_EQ(startAndFinish(), StartOutcome::Started);
  EXPECT_THAT(view.boxes, ElementsAre(kFinished));
  EXPECT_EQ(unit.flash(sim::FlashChip::SubBoard).read(0x08010000, sub.size()), sub);
  EXPECT_EQ(unit.flash(sim::FlashChip::Keyboard).read(0x08002800, keys.size()), keys);
}

TEST_F(UpdateWindowTest, CounterFollowsTheComponentAndProgressRestartsAtZero) {
  ASSERT_TRUE(select(package(
      "three.dat", 1, {{"R8 code", Pattern(1200)}, {"R8 patch", Pattern(600)}, {"R8 system", Pattern(30)}})));
  // Cleared, so that only this run's entries are checked, not those from loading.
  view.progress.clear();
  view.buttonEvents.clear();
  EXPECT_EQ(startAndFinish(), StartOutcome::Started);
  EXPECT_THAT(view.counters, ElementsAre("1/3", "2/3", "3/3"));
  // The bar restarts at 0 for each component.
  EXPECT_THAT(view.progress, ElementsAre(0, 0, 42, 84, 100, 0, 84, 100, 0, 100));
  EXPECT_THAT(view.boxes, ElementsAre(kFinished));
  // Both buttons go off for the run and come back when it ends.
  EXPECT_THAT(view.buttonEvents, ElementsAre("select off", "start off", "select on", "start on"));
  EXPECT_THAT(log, Contains("2026/03/04 05:06:07 Open USB success."));
}

TEST_F(UpdateWindowTest, TheLogTellsThePackageTheAnswersEachComponentAndTheEnd) {
  const std::string path = package("fs.dat", 1, {{"R8 code", Pattern(100)}, {"R8 patch", Pattern(10)}});
  ASSERT_TRUE(select(path));
  EXPECT_EQ(startAndFinish(), StartOutcome::Started);
  const std::string at = "2026/03/04 05:06:07 ";
  EXPECT_EQ(log.front(), at + "Package: " + path);
  EXPECT_THAT(log, Contains(at + "1/2 R8 code: written."));
  EXPECT_THAT(log, Contains(at + "2/2 R8 patch: written."));
  EXPECT_EQ(log.back(), at + "Update finished.");

  // The check's outcome and the user's answer.
  log.clear();
  // The same package stays loaded, so only the unit's edition changes, and the check now refuses.
  unit.options().edition = 2;
  EXPECT_EQ(startAndFinish(), StartOutcome::Incompatible);
  EXPECT_EQ(log.back(), at + "Incompatible file!");
  unit.options().edition = 0;
  view.boxAnswers.next.push_back(PromptAnswer::Exit);
  EXPECT_EQ(startAndFinish(), StartOutcome::ExitChosen);
  // The prompt's text is logged along with the answer the user gave.
  EXPECT_EQ(log.back(), at + "Please make sure the connected unit is Corvantide Fullsize. Exit");
}

TEST_F(UpdateWindowTest, CuredChecksumErrorStillShowsAnErrorBox) {
  // One checksum error, which the run then gets past.
  unit.options().checksumErrors = 1;
  ASSERT_TRUE(select(package("fs.dat", 1, {{"R8 code", Pattern(1200)}})));
  EXPECT_EQ(startAndFinish(), StartOutcome::Started);
  // The box for the cured error is still shown, and the run goes on to finish.
  EXPECT_THAT(view.boxes, ElementsAre(Box{"Update error. Checksum error.", true, false}, kFinished));
  EXPECT_EQ(window.results().errorBoxes, 1);
  EXPECT_TRUE(window.results().finished);
  // A cured error does not count as what ended the run.
  EXPECT_FALSE(window.results().stoppedByError);

  // Cured, then a silent stop: the error is not what ended the run.
  unit.options().checksumErrors = 1;
  unit.options().subBoard = sim::ControllerVariant::Gd32;
  ASSERT_TRUE(select(package("fs2.dat", 1, {{"R8 code", Pattern(1200)}, {"stm32 code", Pattern(100)}})));
  view.boxes.clear();
  EXPECT_EQ(startAndFinish(), StartOutcome::Started);
  ASSERT_EQ(view.boxes.size(), 2u);
  EXPECT_EQ(view.boxes[0], (Box{"Update error. Checksum error.", true, false}));
  EXPECT_THAT(view.boxes[1].text,
              ::testing::StartsWith("Update stopped without an error message at component 2/2"));
  EXPECT_FALSE(window.results().finished);
  EXPECT_FALSE(window.results().stoppedByError);
}

TEST_F(UpdateWindowTest, FailedComponentShowsItsErrorAndNoFinishedBox) {
  // The flash fails once writing reaches this offset, so the first component fails and the second
  // is never written.
  unit.options().flashFailOffset = 10;
  ASSERT_TRUE(select(package("fs.dat", 1, {{"R8 code", Pattern(100)}, {"R8 patch", Pattern(100)}})));
  EXPECT_EQ(startAndFinish(), StartOutcome::Started);
  EXPECT_THAT(view.boxes, ElementsAre(Box{"Update error. Failed to write flash.", true, false}));
  EXPECT_FALSE(window.results().finished);
  // Only the error box: a run stopped by an error shows no finished box and no silent-stop box.
  EXPECT_TRUE(window.results().stoppedByError);
}

TEST_F(UpdateWindowTest, VariantMissingFromThePackageLeavesTheNoteShown) {
  unit.options().subBoard = sim::ControllerVariant::Gd32;
  ASSERT_TRUE(select(package("fs.dat", 1, {{"stm32 code", Pattern(100)}})));
  view.buttonEvents.clear();
  EXPECT_EQ(startAndFinish(), StartOutcome::Started);
  // The note is hidden at the start and shown for the pass-over, and it is still shown after the
  // run.
  EXPECT_THAT(view.notes, ElementsAre("hide", "show Sub board matched failed, pass."));
  EXPECT_EQ(view.boxes.size(), 1u);
  EXPECT_THAT(view.buttonEvents, ElementsAre("select off", "start off", "select on", "start on"));

  // The next start hides it; the matching code then waits two seconds before hiding it again.
  ASSERT_TRUE(select(package("fs2.dat", 1, {{"gd32 code", Pattern(100)}})));
  view.notes.clear();
  view.boxes.clear();
  EXPECT_EQ(startAndFinish(), StartOutcome::Started);
  // The first hide comes at start. The second comes after the matching code's recorded 2000 ms
  // sleep.
  EXPECT_THAT(view.notes, ElementsAre("hide", "hide"));
  EXPECT_THAT(sleeps, ElementsAre(2000));
  EXPECT_THAT(view.boxes, ElementsAre(kFinished));
}

TEST_F(UpdateWindowTest, EmptyPackageIsRefusedWhenRead) {
  // Edition 0 and no components at all.
  EXPECT_FALSE(select(package("empty.dat", 0, {})));
  // Two boxes: the reason first, then the general refusal.
  EXPECT_THAT(view.boxes, ElementsAre(Box{"Package contains no components.", false, false}, kInvalid));
  EXPECT_FALSE(view.buttons[WindowButton::StartUpdate]);
  // Reading the package sent nothing to the unit.
  EXPECT_EQ(unit.counters().requests, 0);
}

struct CheckLinkCase {
  const char* name;
  int failWrite;
  int failRead;
  const char* box;
};

class CheckLinkFailures : public UpdateWindowTest, public ::testing::WithParamInterface<CheckLinkCase> {};

// Either tap fault ends the run during the check with a LinkFailed outcome and one error box,
// before any start reaches the unit.
TEST_P(CheckLinkFailures, EndTheCheckWithAnErrorBoxAndNoUpdate) {
  // Each case sets one fault and leaves the other field at 0.
  tap.failWrite = GetParam().failWrite;
  tap.failRead = GetParam().failRead;
  ASSERT_TRUE(select(package("fs.dat", 1, {{"R8 code", Pattern(10)}})));
  EXPECT_EQ(startAndFinish(), StartOutcome::LinkFailed);
  EXPECT_THAT(view.boxes, ElementsAre(Box{GetParam().box, true, false}));
  EXPECT_EQ(unit.counters().starts, 0);
  EXPECT_FALSE(window.updateRunning());
}

INSTANTIATE_TEST_SUITE_P(
    Driver, CheckLinkFailures,
    ::testing::Values(CheckLinkCase{"Read", 0, 2, "Update error. USB connect read error."},
                      CheckLinkCase{"Write", 2, 0, "Update error. USB connect write error."}),
    [](const auto& p) { return p.param.name; });

TEST_F(UpdateWindowTest, ALinksBoxHoldsTheWorkerUntilItIsClosedOnTheWindowsThread) {
  boxAt.write = 3;  // the first component's start packet
  // Edition 0 in the header, so the warning comes first. No box answer is held yet, so it is
  // answered Continue at once.
  ASSERT_TRUE(select(package("update.dat", 0, {{"R8 code", Pattern(10)}})));
  ASSERT_TRUE(window.onStartUpdate());  // Continue at the warning
  // From here on, boxes stay open until the test answers them.
  view.boxAnswers.hold = true;
  // Runs the window's thread until the link's box is open.
  window.mainThread().runWhile([this] { return view.boxAnswers.open.empty(); });
  EXPECT_THAT(view.boxes, ElementsAre(kNoEdition, Box{kPipeError, false, false}));
  // Waits 20 ms to show that the worker is still held in the box and has not gone on by itself.
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  EXPECT_TRUE(boxAt.showing);
  EXPECT_EQ(unit.counters().starts, 0);

  view.boxAnswers.hold = false;
  // Closing the box lets the link's alert return, and the start packet is then written.
  view.boxAnswers.answer(PromptAnswer::Continue);
  window.runUntilIdle();
  EXPECT_FALSE(boxAt.showing);
  EXPECT_THAT(view.boxes, ElementsAre(kNoEdition, Box{kPipeError, false, false}, kFinished));
  EXPECT_EQ(unit.counters().starts, 1);
}

TEST_F(UpdateWindowTest, QuestionsAnsweredLaterContinueTheirFlowsAndHoldTheButtonsMeanwhile) {
  unit.options().edition = 0;
  const std::string path = package("p.dat", 1, {{"R8 code", Pattern(10)}});
  // The file dialog stays open. While it is open a second select and a start are both refused.
  view.dialogAnswers.hold = true;
  ASSERT_TRUE(window.onSelectFile());
  EXPECT_FALSE(window.onSelectFile());
  EXPECT_FALSE(window.onStartUpdate());
  // The late answer is taken at once and loads the package, with no runUntilIdle.
  view.dialogAnswers.answer(path);
  EXPECT_TRUE(window.packageLoaded());

  view.boxAnswers.hold = true;
  // The unit has no identity, so the edition prompt opens and is held. No outcome is recorded yet,
  // and both buttons refuse.
  ASSERT_TRUE(window.onStartUpdate());
  EXPECT_THAT(view.boxes,
              ElementsAre(Box{"Please make sure the connected unit is Corvantide Fullsize.", false, true}));
  EXPECT_FALSE(window.results().start);
  EXPECT_FALSE(window.onStartUpdate());
  EXPECT_FALSE(window.onSelectFile());
  EXPECT_EQ(unit.counters().starts, 0);

  view.boxAnswers.hold = false;
  // The outcome is recorded as soon as the prompt is answered. The run itself still needs the
  // window's thread to finish.
  view.boxAnswers.answer(PromptAnswer::Continue);
  EXPECT_EQ(window.results().start, StartOutcome::Started);
  window.runUntilIdle();
  EXPECT_TRUE(window.results().finished);
  EXPECT_EQ(unit.counters().starts, 1);
}

TEST_F(UpdateWindowTest, ClosingWhileTheWorkerWaitsInALinksBoxEndsWithoutWaitingForTheBox) {
  // The first component is large enough that the run is still in this component when the sixth
  // write comes.
  boxAt.write = 6;  // the third data packet of the first component
  const Bytes code = Pattern(50000);
  ASSERT_TRUE(select(package("update.dat", 0, {{"R8 code", code}, {"R8 patch", Pattern(5000)}})));
  ASSERT_TRUE(window.onStartUpdate());
  // The window's thread drains nothing meanwhile: the box is never shown.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  // Polled from the test's thread, not through runWhile, so the worker's box call stays queued and
  // the view never sees it.
  while (!boxAt.showing && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  ASSERT_TRUE(boxAt.showing);
  const std::vector<Box> shown = view.boxes;

  // Releases the worker from the box that was never shown. runUntilIdle below then ends without
  // anyone answering it.
  window.close();
  // What the program's end does after closing: wait for the worker, which no
  // longer waits for anyone.
  window.runUntilIdle();
  EXPECT_FALSE(window.updateRunning());
  EXPECT_FALSE(boxAt.showing);
  // No box was added, not even the one the worker was waiting on.
  EXPECT_EQ(view.boxes, shown);
  // It stopped at its next transfer instead of writing on.
  EXPECT_EQ(unit.counters().dataPackets, 3);
  EXPECT_EQ(unit.counters().starts, 1);
}

TEST_F(UpdateWindowTest, ClosingDuringARunAsksAndOnlyStopEndsItWithALogEntry) {
  std::vector<bool> closes;
  const auto requestClose = [&] {
    // The callback receives whether the close stopped a run.
    window.requestClose([&](bool stoppedRun) { closes.push_back(stoppedRun); });
  };
  // Without a run the window closes at once.
  requestClose();
  // No run, so the callback comes at once with false and no question is asked.
  EXPECT_THAT(closes, ElementsAre(false));
  EXPECT_THAT(view.stopQuestions, IsEmpty());

  // The worker is held before the start packet, so the run stays running while the stop question
  // is asked.
  boxAt.write = 3;  // the worker waits in a link's box: the run goes on meanwhile
  ASSERT_TRUE(select(package("update.dat", 0, {{"R8 code", Pattern(10)}})));
  view.stopAnswers.hold = true;
  ASSERT_TRUE(window.onStartUpdate());  // Continue at the warning
  view.boxAnswers.hold = true;
  // Runs the window's thread until the link's box is open, so the run is under way when the close
  // is asked for.
  window.mainThread().runWhile([this] { return view.boxAnswers.open.empty(); });
  ASSERT_TRUE(window.updateRunning());

  requestClose();
  requestClose();  // refused while the question is open
  ASSERT_EQ(view.stopAnswers.open.size(), 1u);
  EXPECT_THAT(view.stopQuestions, ElementsAre(std::string(UpdateWindowLogic::kStopQuestion)));
  // Continue updating: no callback, and the run goes on.
  view.stopAnswers.answer(false);  // Continue updating
  EXPECT_THAT(closes, ElementsAre(false));

  requestClose();
  ASSERT_EQ(view.stopAnswers.open.size(), 1u);
  // Stop: the callback gets true and the stop is logged.
  view.stopAnswers.answer(true);  // Stop
  EXPECT_THAT(closes, ElementsAre(false, true));
  EXPECT_THAT(log, Contains("2026/03/04 05:06:07 Update stopped by the user; the unit is half-written."));
  window.close();
  window.runUntilIdle();
  // Nothing was written: the stop came before the first data packet.
  EXPECT_EQ(unit.counters().dataPackets, 0);
}

TEST_F(UpdateWindowTest, ClosingWhileTheEditionPromptIsOpenForgetsItsAnswer) {
  unit.options().edition = 0;
  ASSERT_TRUE(select(package("p.dat", 1, {{"R8 code", Pattern(10)}})));
  view.boxAnswers.hold = true;
  ASSERT_TRUE(window.onStartUpdate());
  ASSERT_EQ(view.boxAnswers.open.size(), 1u);
  // Closing while the prompt is open makes the later answer do nothing: no outcome, no run, no
  // start.
  window.close();
  view.boxAnswers.answer(PromptAnswer::Continue);
  EXPECT_FALSE(window.updateRunning());
  EXPECT_FALSE(window.results().start);
  EXPECT_EQ(unit.counters().starts, 0);
}

}  // namespace
}  // namespace corvantide::testkit
