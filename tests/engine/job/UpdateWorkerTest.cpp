// SPDX-License-Identifier: GPL-3.0-or-later
// The update worker: components in file order, the first failure ends the
// run, the package's controller variants, and the driver link's failures.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstring>

#include "engine/UpdateWorker.h"
#include "tests/engine/job/JobFixture.h"

namespace corvantide::testkit {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Builds a chunk whose buffer is a fresh copy of data, so the Bytes passed in may be reused or
// destroyed afterwards. The length is narrowed to int32_t.
FileChunk_t Component(const char* name, const Bytes& data) {
  FileChunk_t chunk;
  chunk.name = name;
  chunk.length = static_cast<int32_t>(data.size());
  chunk.data = std::make_unique<uint8_t[]>(data.size());
  std::memcpy(chunk.data.get(), data.data(), data.size());
  return chunk;
}

// Each test fills components and unit options, then calls run once. The callbacks only append to
// the vectors below, so the tests compare them after the worker has returned.
class UpdateWorkerTest : public ::testing::Test {
 protected:
  // SessionState is a process-wide instance. Resetting it keeps state from earlier tests out of
  // this run.
  void SetUp() override { SessionState::instance().reset(); }

  void run() {
    WorkerCallbacks callbacks;
    callbacks.setButtonsEnabled = [this](bool enabled) { buttons.push_back(enabled); };
    callbacks.postResult = [this](int wParam) { posted.push_back(wParam); };
    callbacks.componentStarted = [this](int index, int count) { started.push_back({index, count}); };
    WorkerSetup setup;
    setup.links = TapFactory(unit, tap);
    setup.clock = [] { return FixedTime(); };
    // UpdateWorker runs to completion within this call. Its results are read from the fixture's
    // fields once it returns.
    UpdateWorker(components, recorder.sink(), callbacks, setup);
  }

  sim::UpdateModeUnit unit;
  Tap tap;
  Recorder recorder;
  ChunkList components;
  std::vector<bool> buttons;
  std::vector<int> posted;
  std::vector<std::pair<int, int>> started;
};

// The target addresses differ by component name. Main-board code lands at 0x40020000, the patch at
// 0x47F00000, and the keyboard chip's code at 0x08002800. Three byes mean one farewell per
// component.
TEST_F(UpdateWorkerTest, WritesEveryComponentInOrderAndPostsFinished) {
  const Bytes code = Pattern(3000, 1), patch = Pattern(700, 2), keys = Pattern(90, 3);
  components.push_back(Component("R8 code", code));
  components.push_back(Component("R8 patch", patch));
  components.push_back(Component("stm32F030 code", keys));
  run();
  EXPECT_THAT(buttons, ElementsAre(false, true));
  EXPECT_THAT(posted, ElementsAre(kResultFinished));
  EXPECT_THAT(started, ElementsAre(std::pair{0, 3}, std::pair{1, 3}, std::pair{2, 3}));
  EXPECT_EQ(unit.flash(sim::FlashChip::Main).read(0x40020000, code.size()), code);
  EXPECT_EQ(unit.flash(sim::FlashChip::Main).read(0x47F00000, patch.size()), patch);
  EXPECT_EQ(unit.flash(sim::FlashChip::Keyboard).read(0x08002800, keys.size()), keys);
  EXPECT_EQ(unit.counters().byes, 3);
}

TEST_F(UpdateWorkerTest, SecondOfThreeFailingKeepsTheFirstSendsNoThirdAndPostsNothing) {
  const Bytes first = Pattern(400, 1);
  components.push_back(Component("R8 code", first));
  components.push_back(Component("R8 voice", Pattern(2000, 2)));
  components.push_back(Component("R8 patch", Pattern(300, 3)));
  // The first component is 400 bytes, so the failure at offset 1500 falls inside the 2000-byte
  // second one. Two starts and two started callbacks show that the third component is never begun.
  // An empty posted list shows that a failed run posts no result, yet the buttons are still
  // re-enabled.
  unit.options().flashFailOffset = 1500;  // beyond the first component's end
  run();
  EXPECT_THAT(buttons, ElementsAre(false, true));
  EXPECT_THAT(posted, IsEmpty());
  EXPECT_THAT(recorder.texts(MSG_ERROR), ElementsAre("Failed to write flash."));
  EXPECT_EQ(unit.flash(sim::FlashChip::Main).read(0x40020000, first.size()), first);
  EXPECT_EQ(unit.counters().starts, 2);
  EXPECT_EQ(started.size(), 2u);
}

// The unit reports a Gd32 sub-board, so the stm32 code does not match. That mismatch goes out as a
// hidden note and is skipped, and the gd32 code that follows is then written.
TEST_F(UpdateWorkerTest, PackageVariantsLetTheOtherSubBoardCodePassSilently) {
  unit.options().subBoard = sim::ControllerVariant::Gd32;
  const Bytes gd32 = Pattern(170, 4);
  components.push_back(Component("stm32 code", Pattern(170, 5)));
  components.push_back(Component("gd32 code", gd32));
  run();
  EXPECT_THAT(posted, ElementsAre(kResultFinished));
  EXPECT_THAT(recorder.texts(MSG_SHOW_NOTE), IsEmpty());
  EXPECT_THAT(recorder.texts(MSG_HIDE_NOTE), ElementsAre("Match error, pass."));
  EXPECT_EQ(unit.flash(sim::FlashChip::SubBoard).read(0x08010000, gd32.size()), gd32);
  EXPECT_EQ(unit.counters().hellos, 1);
}

// Here the package has no gd32 alternative, so the mismatch is shown as a visible note. The run
// stops without an error and without posting a result, and the second component never starts.
TEST_F(UpdateWorkerTest, MissingVariantShowsTheNoteAndStopsSilently) {
  unit.options().subBoard = sim::ControllerVariant::Gd32;
  components.push_back(Component("stm32 code", Pattern(170)));
  components.push_back(Component("R8 code", Pattern(170)));
  run();
  EXPECT_THAT(posted, IsEmpty());
  EXPECT_THAT(recorder.texts(MSG_ERROR), IsEmpty());
  EXPECT_THAT(recorder.texts(MSG_SHOW_NOTE), ElementsAre("Match error, pass."));
  EXPECT_EQ(started.size(), 1u);
}

// failWrite and failRead count Tap's writes and reads from 1 across the whole run, not per
// component. A value of 0 leaves that direction alone.
struct LinkFailureCase {
  const char* name;
  int failWrite;
  int failRead;
  const char* message;
};

class WorkerLinkFailures : public UpdateWorkerTest, public ::testing::WithParamInterface<LinkFailureCase> {};

// The first component uses 7 writes and 7 reads. Write 10 is therefore the third write of the
// second component, and read 11 its fourth read. In both cases the second component has started,
// and the first is already intact in flash.
TEST_P(WorkerLinkFailures, EndTheRunWithTheirMessageAndPostNothing) {
  tap.failWrite = GetParam().failWrite;
  tap.failRead = GetParam().failRead;
  const Bytes first = Pattern(100);
  components.push_back(Component("R8 code", first));  // 7 exchanges
  components.push_back(Component("R8 patch", Pattern(100)));
  components.push_back(Component("R8 voice", Pattern(100)));
  run();
  EXPECT_THAT(recorder.texts(MSG_ERROR), ElementsAre(GetParam().message));
  EXPECT_THAT(buttons, ElementsAre(false, true));
  EXPECT_THAT(posted, IsEmpty());
  EXPECT_EQ(started.size(), 2u);
  EXPECT_EQ(unit.flash(sim::FlashChip::Main).read(0x40020000, first.size()), first);
}

// The name function makes the test names end in /Read and /Write.
INSTANTIATE_TEST_SUITE_P(Driver, WorkerLinkFailures,
                         ::testing::Values(LinkFailureCase{"Read", 0, 11, "USB connect read error."},
                                           LinkFailureCase{"Write", 10, 0, "USB connect write error."}),
                         [](const auto& p) { return p.param.name; });

}  // namespace
}  // namespace corvantide::testkit
