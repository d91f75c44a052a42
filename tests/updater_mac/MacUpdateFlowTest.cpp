// SPDX-License-Identifier: GPL-3.0-or-later
// The macOS-style update window's logic against a recording view and the
// simulated unit: opening packages, the check, the worker's queued calls, the
// button states and every alert of a run.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <mutex>
#include <set>
#include <thread>

#include "package/ComponentTable.h"
#include "sim/update/FlashDump.h"
#include "tests/engine/job/JobFixture.h"
#include "tests/support/UpdatePackageFile.h"
#include "tests/updater_mac/RecordingMacView.h"

namespace corvantide::testkit {
namespace {

namespace fs = std::filesystem;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using testkit::Bytes;
using testkit::Pattern;
using Outcome = MacUpdateFlow::StartOutcome;
using Components = testkit::PackageComponents;

// The buttons a run switches: all three off when the worker starts, all three on when it ends.
// Joined chains the two for a whole run.
const std::vector<std::string> kAllOff = {"open off", "refresh off", "update off"};
const std::vector<std::string> kAllOn = {"open on", "refresh on", "update on"};

// Holds the worker before the write with this number (from 1; 0 never)
// until the test lets it go.
struct LinkPause {
  // writes is pre-incremented from 0, so the first write is 1 and a value of 0 never matches.
  int write = 0;
  // Shared by every PausingLink the factory makes, so it counts writes across all links.
  int writes = 0;  // the worker's
  std::mutex mutex;
  std::condition_variable changed;
  // Set by the worker and read by the test, always under mutex. The single condition variable
  // signals both ways.
  bool holding = false;
  bool released = false;

  // Returns once the worker is blocked inside the chosen write.
  void waitUntilHolding() {
    std::unique_lock lock(mutex);
    changed.wait(lock, [this] { return holding; });
  }
  // released is set under the lock and never reset, so the held write and every later one pass
  // straight through.
  void release() {
    {
      const std::lock_guard lock(mutex);
      released = true;
    }
    changed.notify_all();
  }
};

// Forwards every call to the wrapped link; only write can block.
class PausingLink : public BulkLink {
 public:
  PausingLink(std::unique_ptr<BulkLink> inner, LinkPause& pause) : inner_(std::move(inner)), pause_(pause) {}
  const char* kind() const override { return inner_->kind(); }
  bool open() override { return inner_->open(); }
  bool isOpen() const override { return inner_->isOpen(); }
  void close() override { inner_->close(); }
  int write(const uint8_t* data, int count) override {
    // With write = 6, the sixth write sets holding and wakes the test before waiting. The wait
    // releases the mutex, so release() can take it.
    if (++pause_.writes == pause_.write) {
      std::unique_lock lock(pause_.mutex);
      pause_.holding = true;
      pause_.changed.notify_all();
      pause_.changed.wait(lock, [this] { return pause_.released; });
    }
    // After release, the held write goes out unchanged.
    return inner_->write(data, count);
  }
  int read(uint8_t* buffer, int count, int& delivered) override {
    return inner_->read(buffer, count, delivered);
  }

 private:
  std::unique_ptr<BulkLink> inner_;
  LinkPause& pause_;
};

// Wraps each link the inner factory returns, all sharing one pause and its counter.
LinkFactory PauseBeforeWrite(LinkFactory inner, LinkPause& pause) {
  return [inner = std::move(inner), &pause] {
    auto links = inner();
    for (auto& link : links) link = std::make_unique<PausingLink>(std::move(link), pause);
    return links;
  };
}

// Concatenates the lists in the order given.
std::vector<std::string> Joined(std::initializer_list<std::vector<std::string>> parts) {
  std::vector<std::string> all;
  for (const auto& part : parts) all.insert(all.end(), part.begin(), part.end());
  return all;
}

class MacUpdateFlowTest : public ::testing::Test {
 protected:
  // SessionState is a shared instance, so its flags are reset for each test. The folder name joins
  // the pid and the test name, and it is emptied before use. Launch runs after the window has been
  // built with the services below.
  void SetUp() override {
    SessionState::instance().reset();
    dir = fs::temp_directory_path() / ("mac_window_" + std::to_string(::getpid()) + "_" +
                                       ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir);
    fs::create_directories(dir);
    window.Launch();
  }
  void TearDown() override { fs::remove_all(dir); }

  std::string package(const std::string& name, int edition, const Components& components) {
    return testkit::writePackage(dir / name, edition, components);
  }
  // True when the package opened: the update button comes on with it.
  bool open(const std::string& path) {
    // The answer is queued before OpenDat shows the panel. The Update button's state then tells
    // whether the package opened.
    view.panelAnswers.next.push_back(path);
    EXPECT_TRUE(window.OpenDat());
    return window.buttonEnabled(MacButton::Update);
  }
  // Opens, then clears what the view recorded so far.
  void openAndForget(const std::string& path) {
    // Clears the view's records so the test sees only what follows the open.
    ASSERT_TRUE(open(path));
    view.alerts.clear();
    view.display.clear();
    view.buttonEvents.clear();
  }
  // Runs the worker's queued main-thread calls until none remain, then returns the start outcome,
  // which is empty when nothing was started.
  std::optional<Outcome> startAndFinish() {
    EXPECT_TRUE(window.UpdateDevice());
    window.runUntilIdle();
    return window.results().start;
  }
  void expectButtons(bool open, bool refresh, bool update) {
    EXPECT_EQ(window.buttonEnabled(MacButton::Open), open);
    EXPECT_EQ(window.buttonEnabled(MacButton::Refresh), refresh);
    EXPECT_EQ(window.buttonEnabled(MacButton::Update), update);
  }
  // countUnits counts its calls in counts and reports one unit only while the simulated unit is
  // plugged in. The links pass through the tap and then the pause.
  MacUpdateFlow::Services services() {
    MacUpdateFlow::Services s;
    s.links = PauseBeforeWrite(testkit::TapFactory(unit, tap), pause);
    s.countUnits = [this] {
      ++counts;
      return unit.pluggedIn() ? 1 : 0;
    };
    s.clock = [] { return testkit::FixedTime(); };
    return s;
  }

  fs::path dir;
  sim::UpdateModeUnit unit;
  testkit::Tap tap;
  LinkPause pause;
  int counts = 0;
  RecordingMacView view;
  // Declared last, so unit, tap, pause, counts and view already exist when services() and the
  // constructor use them.
  MacUpdateFlow window{view, services()};
};

TEST_F(MacUpdateFlowTest, LaunchLeavesOnlyOpenEnabledAndTheOtherButtonsDoNothing) {
  // Only Refresh and Update are switched at launch; Open starts enabled.
  EXPECT_EQ(view.version, "Updater 2.1.0");
  EXPECT_THAT(view.buttonEvents, ElementsAre("refresh off", "update off"));
  expectButtons(true, false, false);
  window.RefreshDevice();
  EXPECT_FALSE(window.UpdateDevice());
  // Refresh without a package counts no units, and Update is refused without touching the unit.
  EXPECT_EQ(counts, 0);
  EXPECT_EQ(unit.counters().requests, 0);

  // A cancelled panel changes nothing.
  EXPECT_TRUE(window.OpenDat());
  // No answer was queued, so the panel comes back cancelled; lastPanel keeps the settings it was
  // shown with.
  ASSERT_TRUE(view.lastPanel);
  EXPECT_EQ(view.lastPanel->title, "Open File");
  EXPECT_EQ(view.lastPanel->message, "Open the update file");
  EXPECT_THAT(view.lastPanel->fileTypes, ElementsAre("dat"));
  EXPECT_FALSE(view.lastPanel->canChooseDirectories);
  EXPECT_FALSE(view.lastPanel->allowsMultipleSelection);
  EXPECT_THAT(view.alerts, IsEmpty());
  expectButtons(true, false, false);
}

TEST_F(MacUpdateFlowTest, OpeningAPackageShowsItCountsUnitsAndEnablesEverything) {
  unit.unplug();  // refresh enables the update button whether or not a unit is there
  const std::string path =
      package("pkg.dat", 2, {{"R8 code", Pattern(10)}, {"R8 patch", Pattern(5)}, {"R8_s code", Pattern(3)}});
  ASSERT_TRUE(open(path));
  EXPECT_EQ(view.path, path);
  // 0 of 3 components before anything is written.
  EXPECT_EQ(view.componentLabel, "0/3");
  EXPECT_EQ(view.status, "Ready,Please Push Start button");
  EXPECT_THAT(view.display, ElementsAre("0"));
  // Opening counts units once; the refresh below counts a second time.
  EXPECT_EQ(counts, 1);
  expectButtons(true, true, true);
  EXPECT_EQ(window.package().m_product, 2);
  EXPECT_EQ(window.package().files_info.size(), 3u);
  // What it holds shows in step 3 before anything is written.
  ASSERT_TRUE(view.details);
  EXPECT_EQ(view.details->edition, "Corvantide Compact");
  EXPECT_EQ(view.details->totalBytes, 18);
  ASSERT_EQ(view.details->components.size(), 3u);
  EXPECT_EQ(view.details->components[2].chip, "Grande second main board");

  window.RefreshDevice();
  EXPECT_EQ(counts, 2);

  // Without a model code in the header the file name decides.
  ASSERT_TRUE(open(package("update_CP.dat", 0, {{"R8 code", Pattern(10)}})));
  EXPECT_EQ(window.package().m_product, 2);

  // Without a unit the start fails once, with the link's error, and nothing else.
  view.alerts.clear();
  // The unit is unplugged, so the check fails at the link open before any request.
  EXPECT_EQ(startAndFinish(), Outcome::CheckFailed);
  EXPECT_THAT(view.alerts, ElementsAre(ErrorAlert("Update error. Failed to open USB device.")));
  expectButtons(true, true, true);
}

struct RefusedCase {
  const char* name;
  // With junk set, the file holds that text. Otherwise a package with components is written unless
  // exists is false.
  const char* junk;  // the file's bytes when it is no package; none: components
  Components components;
  std::vector<std::string> readerMessages;
  bool exists = true;
  // The Fifo case sets exists to false, so no package is written and mkfifo creates the node in
  // its place.
  bool fifo = false;  // a FIFO, which would wait for a writer for ever
};

class RefusedPackages : public MacUpdateFlowTest, public ::testing::WithParamInterface<RefusedCase> {};

TEST_P(RefusedPackages, ShowTheReasonAndForgetTheEarlierPackage) {
  const RefusedCase& c = GetParam();
  // A good package is opened first, so the test can show that the refusal drops it.
  openAndForget(package("good.dat", 1, {{"R8 code", Pattern(10)}}));
  std::string path = (dir / "refused.dat").string();
  if (c.junk) std::ofstream(path) << c.junk;
  if (!c.junk && c.exists) path = package("refused.dat", 1, c.components);
  if (c.fifo) {
#ifdef _WIN32
    GTEST_SKIP() << "Windows has no FIFOs";
#else
    // Opening this FIFO for reading would block until a writer appears, so the flow must refuse it
    // without reading.
    ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
#endif
  }
  EXPECT_FALSE(open(path));

  // Expected alerts: the reader's messages in order, then one error naming the full path.
  std::vector<AlertRequest> expected;
  for (const std::string& text : c.readerMessages) expected.push_back(ReaderAlert(text));
  expected.push_back(ErrorAlert("File can't open: " + path + "."));
  EXPECT_EQ(view.alerts, expected);
  EXPECT_EQ(view.path, path);
  // The earlier good package is gone, and nothing shows its details.
  EXPECT_TRUE(window.package().files_info.empty());
  EXPECT_EQ(window.package().m_product, 0);
  EXPECT_FALSE(view.details);
  expectButtons(true, false, false);
  EXPECT_FALSE(window.UpdateDevice());
}

// The alert keeps a normal size: the folders lose their middle, the file
// name stays whole. The path field has the whole path.
TEST_F(MacUpdateFlowTest, ALongPathInAnAlertLosesTheMiddleOfItsFolders) {
  // Adds 200-character folders until the path is at least 3800 characters long.
  fs::path deep = dir;
  while (deep.string().size() < 3800) deep /= std::string(200, 'd');
  fs::create_directories(deep);
  const std::string path = (deep / "refused_package.dat").string();
  std::ofstream(path) << "not a package";
  EXPECT_FALSE(open(path));
  ASSERT_EQ(view.alerts.size(), 1u);
  const std::string& text = view.alerts[0].informativeText;
  EXPECT_LT(text.size(), 200u);
  // A prefix check: the text starts with the message and the first 20 characters of the temp
  // folder.
  EXPECT_EQ(text.rfind("File can't open: " + dir.string().substr(0, 20), 0), 0u) << text;
  EXPECT_TRUE(text.ends_with("d/refused_package.dat.")) << text;
  EXPECT_EQ(view.path, path);
}

// The lambda gives each case its name as the test name. The sub-board cases sit either side of the
// limit: 0x70001 bytes is refused, while 0x70000 is accepted below.
INSTANTIATE_TEST_SUITE_P(Packages, RefusedPackages,
                         ::testing::Values(RefusedCase{"NotAPackage", "not a package", {}, {}},
                                           RefusedCase{"Missing", nullptr, {}, {}, false},
                                           RefusedCase{"Fifo", nullptr, {}, {}, false, true},
                                           // The macOS-style table has no "R8 system".
                                           RefusedCase{"ComponentNotInTheTable",
                                                       nullptr,
                                                       {{"R8 code", Pattern(4)}, {"R8 system", Pattern(4)}},
                                                       {"Specified target not found."}},
                                           RefusedCase{"SubBoardCodeOverItsLimit",
                                                       nullptr,
                                                       {{"stm32 code", Pattern(0x70001)}},
                                                       {"File size exceeds limit."}}),
                         [](const auto& p) { return p.param.name; });

TEST_F(MacUpdateFlowTest, SubBoardCodeAtItsLimitIsAccepted) {
  EXPECT_TRUE(open(package("limit.dat", 1, {{"gd32 code", Pattern(0x70000)}})));
  EXPECT_THAT(view.alerts, IsEmpty());
}

struct RunCase {
  const char* name;
  // Sets the unit's faults after the package opens and before the start.
  std::function<void(sim::UpdateUnitOptions&)> arm;
  Components components;
  std::vector<AlertRequest> alerts;
  bool finished;
  int starts;  // start packets the unit saw
};

class Runs : public MacUpdateFlowTest, public ::testing::WithParamInterface<RunCase> {};

TEST_P(Runs, EndWithTheirAlertsAndEveryButtonEnabledAgain) {
  const RunCase& c = GetParam();
  openAndForget(package("run.dat", 1, c.components));
  c.arm(unit.options());
  EXPECT_EQ(startAndFinish(), Outcome::Started);
  EXPECT_EQ(view.alerts, c.alerts);
  EXPECT_EQ(window.results().finished, c.finished);
  EXPECT_EQ(window.results().stopped, !c.finished);
  // The status line says how the run ended.
  if (c.finished) {
    EXPECT_EQ(view.status, "Update finished.");
  } else {
    const std::string& last = c.alerts.back().informativeText;
    // The status repeats the last alert without a leading "Update error. " (14 characters). For
    // example, "Update error. Failed to write flash." gives "Update failed: Failed to write
    // flash.", while the RefusedStart text is used whole.
    EXPECT_EQ(view.status, "Update failed: " + last.substr(last.rfind("Update error. ", 0) == 0 ? 14 : 0));
  }
  EXPECT_EQ(unit.counters().starts, c.starts);
  // One off/on pair per run, whatever the outcome.
  EXPECT_EQ(view.buttonEvents, Joined({kAllOff, kAllOn}));
  expectButtons(true, true, true);
}

const Components kTwo = {{"R8 code", Pattern(1200, 1)}, {"R8 patch", Pattern(700, 2)}};

INSTANTIATE_TEST_SUITE_P(
    Outcomes, Runs,
    ::testing::Values(
        RunCase{"Finished", [](auto&) {}, kTwo, {kFinished}, true, 2},
        RunCase{"CuredChecksumErrorShowsItsAlertAndGoesOn",
                [](auto& o) { o.checksumErrors = 1; },
                kTwo,
                {ErrorAlert("Update error. Checksum error."), kFinished},
                true,
                2},
        RunCase{"FlashWriteFailureStopsAfterThatComponent",
                [](auto& o) { o.flashFailOffset = 600; },
                kTwo,
                {ErrorAlert("Update error. Failed to write flash.")},
                false,
                1},
        RunCase{"TotalMismatch",
                [](auto& o) { o.wrongTotals = 1; },
                kTwo,
                {ErrorAlert("Update error. Total checksum error.")},
                false,
                1},
        RunCase{"ChecksumErrorsBeyondTheBudget", [](auto& o) { o.checksumErrors = 6; }, kTwo,
                std::vector<AlertRequest>(6, ErrorAlert("Update error. Checksum error.")), false, 1},
        // Failures without an error text say where the run stopped.
        RunCase{"RefusedStart",
                [](auto& o) { o.wrongStarts = 1; },
                kTwo,
                {ErrorAlert("Update stopped without an error message at component 1/2 (R8 "
                            "code). Last log entry: Handshake success. product is 1")},
                false,
                1},
        RunCase{"SubBoardVariantMissingFromThePackage",
                [](auto& o) { o.subBoard = sim::ControllerVariant::Gd32; },
                {{"R8 code", Pattern(10)}, {"stm32 code", Pattern(10)}},
                {ErrorAlert("Update stopped without an error message at component 2/2 (stm32 "
                            "code). Sub board passed over: the package holds no code for its chip "
                            "variant. Last log entry: Match error, pass.")},
                false,
                1}),
    [](const auto& p) { return p.param.name; });

TEST_F(MacUpdateFlowTest, ProgressLabelCountsComponentsAndTheBarRestartsForEach) {
  openAndForget(package(
      "three.dat", 1, {{"R8 code", Pattern(1200)}, {"R8 patch", Pattern(600)}, {"R8_s voice", Pattern(30)}}));
  EXPECT_EQ(startAndFinish(), Outcome::Started);
  // Each component shows its label, then the bar restarts at 0 and climbs to 100. The 30-byte
  // third component reaches 100 in one step.
  EXPECT_THAT(view.display, ElementsAre("0", "label 1/3", "0", "42", "84", "100", "label 2/3", "0", "84",
                                        "100", "label 3/3", "0", "100", "100"));
  EXPECT_EQ(window.totalFileNum(), 3);
  EXPECT_THAT(view.alerts, ElementsAre(kFinished));
}

TEST_F(MacUpdateFlowTest, WhileTheWorkerRunsEveryButtonIsOffAndRefused) {
  openAndForget(package("p.dat", 1, {{"R8 code", Pattern(5000)}}));
  // UpdateDevice returns with the worker running; none of its queued calls run until runUntilIdle.
  ASSERT_TRUE(window.UpdateDevice());
  EXPECT_EQ(window.results().start, Outcome::Started);
  // Nothing the worker queued has run yet: its end code re-enables the buttons.
  expectButtons(false, false, false);
  view.lastPanel.reset();
  // Refused without showing a panel.
  EXPECT_FALSE(window.OpenDat());
  EXPECT_FALSE(view.lastPanel);  // no panel shown
  EXPECT_FALSE(window.UpdateDevice());
  window.RefreshDevice();
  // Still the single count from the open: refresh is ignored while the worker runs.
  EXPECT_EQ(counts, 1);
  window.runUntilIdle();
  expectButtons(true, true, true);
  EXPECT_THAT(view.alerts, ElementsAre(kFinished));
}

TEST_F(MacUpdateFlowTest, SinkQueuesOnlyProgressAndErrorsForTheMainThread) {
  // Sends every message type from MSG_PROGRESS to MSG_HIDE_NOTE from another thread, with "42" as
  // the text.
  std::thread worker([this] {
    for (int type = MSG_PROGRESS; type <= MSG_HIDE_NOTE; ++type) window.onSinkMessage(type, "42");
  });
  worker.join();
  EXPECT_THAT(view.display, IsEmpty());
  EXPECT_THAT(view.alerts, IsEmpty());
  // Nothing reaches the view until the main thread drains its queue. Exactly two calls were
  // queued: a progress value and an error alert.
  EXPECT_EQ(window.mainThread().drain(), 2);
  EXPECT_THAT(view.display, ElementsAre("42"));
  EXPECT_THAT(view.alerts, ElementsAre(ErrorAlert("Update error. 42")));
}

TEST_F(MacUpdateFlowTest, EmptyPackageIsRefusedWhenOpened) {
  const std::string path = package("empty.dat", 1, {});
  EXPECT_FALSE(open(path));
  EXPECT_THAT(view.alerts, ElementsAre(ReaderAlert("Package contains no components."),
                                       ErrorAlert("File can't open: " + path + ".")));
  expectButtons(true, false, false);
}

TEST_F(MacUpdateFlowTest, HandshakeFailureDuringTheCheckSaysTheUpdateStopped) {
  unit.options().protocolVersion = 1;
  // Both replies are corrupted, so the check's handshake fails and is not retried.
  unit.options().corruptReplies = 2;  // the probe's reply and the hello's
  openAndForget(package("fs.dat", 1, {{"R8 code", Pattern(10)}}));
  EXPECT_EQ(startAndFinish(), Outcome::CheckFailed);
  EXPECT_THAT(view.alerts,
              ElementsAre(ErrorAlert("Update stopped without an error message while checking the "
                                     "unit. Last log entry: Handshake fail.")));
  EXPECT_TRUE(window.results().stoppedSilently);
  EXPECT_EQ(unit.counters().hellos, 1);  // no second attempt
  EXPECT_EQ(unit.counters().starts, 0);
  expectButtons(true, true, true);
}

TEST_F(MacUpdateFlowTest, CheckComparesTheUnitsEditionWithThePackages) {
  unit.options().edition = 2;
  openAndForget(package("fs.dat", 1, {{"R8 code", Pattern(10)}}));
  // A unit of edition 2 against an edition 1 package is stopped before any start.
  EXPECT_EQ(startAndFinish(), Outcome::Incompatible);
  EXPECT_THAT(view.alerts, ElementsAre(ErrorAlert("Incompatible file! ")));
  EXPECT_EQ(unit.counters().starts, 0);
  expectButtons(true, true, true);

  openAndForget(package("cp.dat", 2, {{"R8 code", Pattern(10)}}));
  const int hellos = unit.counters().hellos;
  EXPECT_EQ(startAndFinish(), Outcome::Started);
  // A matching unit gets two hellos: one for the check, one for the single component.
  EXPECT_EQ(unit.counters().hellos - hellos, 2);  // one check, one component
  EXPECT_THAT(view.alerts, ElementsAre(kFinished));
}

// The unit cannot be checked: the user is warned first, Exit (the default)
// writes nothing, Continue writes without an identification.
TEST_F(MacUpdateFlowTest, EditionZeroWarnsThenStartsWithoutAnyIdentification) {
  unit.options().edition = 3;
  openAndForget(package("update.dat", 0, {{"R8 code", Pattern(10)}, {"R8 patch", Pattern(10)}}));
  const AlertRequest warning{MacUpdateFlow::kApplicationName,
                             "This package names no edition; the unit cannot be checked.",
                             "",
                             AlertStyle::Warning,
                             {"Exit", "Continue"}};
  // No answer is queued, so the warning returns its default, Exit, and nothing is requested from
  // the unit.
  EXPECT_EQ(startAndFinish(), Outcome::ExitChosen);
  EXPECT_EQ(unit.counters().requests, 0);
  expectButtons(true, true, true);
  // Answer index 1 is Continue.
  view.alertAnswers.next.push_back(1);
  EXPECT_EQ(startAndFinish(), Outcome::Started);
  // With no check, only the two components' own hellos reach the unit.
  EXPECT_EQ(unit.counters().hellos, 2);  // the components' own
  EXPECT_THAT(view.alerts, ElementsAre(warning, warning, kFinished));
  EXPECT_EQ(view.overall.front(), "");  // a new package
  // Two 10-byte components make 20 bytes in all.
  EXPECT_EQ(view.overall[1], "0 bytes of 20 bytes");
  EXPECT_EQ(view.overall.back(), "20 bytes of 20 bytes");
}

struct QuestionCase {
  int edition;
  const char* text;
};

class NoIdentity : public MacUpdateFlowTest, public ::testing::WithParamInterface<QuestionCase> {};

// Each of the four package editions leads to four hellos without an identity, then the question
// names that edition's unit. With Exit, no start is sent and the worker never runs, so no button
// events occur.
TEST_P(NoIdentity, FourAnswersWithoutIdentityAskAndExitLeavesTheWindowAsItWas) {
  unit.options().edition = 0;
  openAndForget(package("p.dat", GetParam().edition, {{"R8 code", Pattern(10)}}));
  view.alertAnswers.next.push_back(0);  // Exit
  EXPECT_EQ(startAndFinish(), Outcome::ExitChosen);
  EXPECT_THAT(view.alerts, ElementsAre(Question(GetParam().text)));
  EXPECT_EQ(unit.counters().hellos, 4);
  EXPECT_EQ(unit.counters().starts, 0);
  // The flag stays set after Exit; the next start clears it.
  EXPECT_TRUE(SessionState::instance().unitWithoutIdentity);
  EXPECT_THAT(view.buttonEvents, IsEmpty());
  expectButtons(true, true, true);
}

INSTANTIATE_TEST_SUITE_P(
    Editions, NoIdentity,
    ::testing::Values(QuestionCase{1, "Please make sure the connected unit is Corvantide Fullsize."},
                      QuestionCase{2, "Please make sure the connected unit is Corvantide Compact."},
                      QuestionCase{3, "Please make sure the connected unit is Corvantide Wanderer."},
                      QuestionCase{4, "Please make sure the connected unit is Corvantide Grande."}),
    [](const auto& p) { return "Edition" + std::to_string(p.param.edition); });

TEST_F(MacUpdateFlowTest, ContinueAfterNoIdentityUpdatesAndTheProbesIgnoreGd32) {
  unit.options().edition = 0;
  unit.options().subBoard = sim::ControllerVariant::Gd32;
  const Bytes sub = Pattern(100);
  openAndForget(package("p.dat", 2, {{"stm32 code", sub}}));
  view.alertAnswers.next.push_back(1);  // Continue
  EXPECT_EQ(startAndFinish(), Outcome::Started);
  EXPECT_THAT(view.alerts,
              ElementsAre(Question("Please make sure the connected unit is Corvantide Compact."), kFinished));
  // With Continue, the STM32 code lands in the sub-board flash even though the sub-board is GD32.
  EXPECT_EQ(unit.flash(sim::FlashChip::SubBoard).read(0x08010000, sub.size()), sub);

  // The next start forgets it: a unit that names itself is checked afresh.
  unit.options().edition = 2;
  view.alerts.clear();
  EXPECT_EQ(startAndFinish(), Outcome::Started);
  EXPECT_FALSE(SessionState::instance().unitWithoutIdentity);
  // The GD32 sub-board now counts: no code for it.
  EXPECT_TRUE(window.results().stopped);
  EXPECT_TRUE(window.results().stoppedSilently);
}

TEST_F(MacUpdateFlowTest, PackageFlagsOfOneUpdateDoNotReachTheNext) {
  unit.options().subBoard = sim::ControllerVariant::Gd32;
  const Bytes gd32 = Pattern(300, 4);
  openAndForget(package("both.dat", 1, {{"stm32 code", Pattern(200, 3)}, {"gd32 code", gd32}}));
  EXPECT_EQ(startAndFinish(), Outcome::Started);
  EXPECT_THAT(view.alerts, ElementsAre(kFinished));
  // The package holds both variants, so the GD32 code is the one written.
  EXPECT_EQ(unit.flash(sim::FlashChip::SubBoard).read(0x08010000, gd32.size()), gd32);

  // This package has no GD32 code, so its STM32 code is not passed over.
  openAndForget(package("stm32.dat", 1, {{"stm32 code", Pattern(200, 5)}}));
  EXPECT_EQ(startAndFinish(), Outcome::Started);
  EXPECT_TRUE(window.results().stoppedSilently);
  EXPECT_TRUE(window.results().stopped);
  // The second package has no GD32 code, so the flag from the first is cleared and the run stops.
  EXPECT_FALSE(SessionState::instance().packageHasGd32Code);
}

TEST_F(MacUpdateFlowTest, GrandePackageEndsUpInTheDumpedFlashByteForByte) {
  unit.options().edition = 4;
  const Components components = {
      {"R8 code", Pattern(70000, 1)},          {"R8_gr multi patch", Pattern(900, 2)},
      {"R8_s code", Pattern(40000, 3)},        {"R8_s voice", Pattern(5000, 4)},
      {"Z-R8_s bootloader", Pattern(1000, 5)}, {"stm32 code", Pattern(2000, 6)},
      {"stm32F030 code", Pattern(1500, 7)}};
  openAndForget(package("grande.dat", 4, components));
  EXPECT_EQ(startAndFinish(), Outcome::Started);
  EXPECT_THAT(view.alerts, ElementsAre(kFinished));

  std::string error;
  // DumpFlash writes one file per written region into dir/flash.
  ASSERT_TRUE(sim::DumpFlash(unit, dir / "flash", error)) << error;
  std::set<std::string> expected;
  for (const auto& [name, data] : components) {
    const ResolvedTarget target = ResolveTarget(name, kMacComponentTable);
    // The name is the chip name, a dash and the address as eight uppercase hex digits: 0x08010000
    // gives "-08010000.bin".
    char file[64];
    std::snprintf(file, sizeof file, "%s-%08X.bin",
                  sim::FlashChipName(sim::FlashChipForTarget(target.targetId)), target.flashAddress);
    expected.insert(file);
    std::ifstream in(dir / "flash" / file, std::ios::binary);
    EXPECT_EQ(Bytes(std::istreambuf_iterator<char>(in), {}), data) << name;
  }
  std::set<std::string> dumped;
  for (const auto& entry : fs::directory_iterator(dir / "flash"))
    dumped.insert(entry.path().filename().string());
  // The set comparison also fails on any extra file.
  EXPECT_EQ(dumped, expected);
}

TEST_F(MacUpdateFlowTest, PanelAndQuestionAnsweredLaterContinueTheirFlowsAndHoldTheButtonsMeanwhile) {
  unit.options().edition = 0;
  const std::string path = package("p.dat", 2, {{"R8 code", Pattern(10)}});
  // With hold set, the panel stays open until answer() is called.
  view.panelAnswers.hold = true;
  ASSERT_TRUE(window.OpenDat());
  // A second open is refused while the first panel waits.
  EXPECT_FALSE(window.OpenDat());
  view.panelAnswers.answer(path);
  EXPECT_EQ(view.path, path);
  expectButtons(true, true, true);

  view.alertAnswers.hold = true;
  ASSERT_TRUE(window.UpdateDevice());
  EXPECT_THAT(view.alerts,
              ElementsAre(Question("Please make sure the connected unit is Corvantide Compact.")));
  // While the question waits, no start outcome exists and both Update and Open are refused.
  EXPECT_FALSE(window.results().start);
  EXPECT_FALSE(window.UpdateDevice());
  EXPECT_FALSE(window.OpenDat());
  EXPECT_EQ(unit.counters().starts, 0);

  view.alertAnswers.answer(1);  // Continue
  // Answering Continue starts the run at once, inside answer().
  EXPECT_EQ(window.results().start, Outcome::Started);
  window.runUntilIdle();
  EXPECT_EQ(view.alerts.back(), kFinished);
  // The buttons come back only when the finished alert is closed.
  expectButtons(false, false, false);
  view.alertAnswers.answer(0);
  expectButtons(true, true, true);
  EXPECT_EQ(unit.counters().starts, 1);
}

TEST_F(MacUpdateFlowTest, QuittingDuringAnUpdateDropsWhatWasQueuedAndStopsTheWorker) {
  // The worker blocks before its sixth write.
  pause.write = 6;  // the third data packet of the first component
  openAndForget(package("p.dat", 0, {{"R8 code", Pattern(60000)}, {"R8 patch", Pattern(5000)}}));
  view.alertAnswers.next.push_back(1);  // Continue without an edition
  ASSERT_TRUE(window.UpdateDevice());
  view.alerts.clear();
  // What the view showed before the pause. The queued label and progress must not reach it after
  // close.
  const std::vector<std::string> shown = view.display;
  pause.waitUntilHolding();  // its label and progress wait in the queue
  // The worker is still held when close runs, so close happens mid-transfer.
  window.close();
  pause.release();
  window.runUntilIdle();
  EXPECT_FALSE(window.updateRunning());
  EXPECT_EQ(view.display, shown);
  EXPECT_THAT(view.alerts, IsEmpty());
  // The held write went out; the next transfer found the link stopped.
  EXPECT_EQ(unit.counters().dataPackets, 3);
  EXPECT_EQ(unit.counters().starts, 1);
}

}  // namespace
}  // namespace corvantide::testkit
