// SPDX-License-Identifier: GPL-3.0-or-later
// The patch browsers' figures, each against its bound in the same run:
//
// - painting one full grid of 128 named slots into an image at 100 % (bound
//   2 ms) and at 150 % (bound 3 ms), the median of many paints; and the same
//   with every cell changed before each paint (drawn anew, not copied from
//   its last picture), for comparison;
// - dragging a whole unit bank (128 slots) of a simulated Grande onto a bank
//   file through the grid (a drop on the file grid's first cell from the
//   unit grid), over a modelled cable of 1 ms per frame and 1 MB/s, against
//   the command line's `pull` of the same bank over the same connection,
//   alternating, the median of each (bound 1.1 x the pull).
//
// Run it on a screen of its own, as the tests do:
//   tests/gui/with_xvfb.sh build/bin/bench_manager_gui_browser
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <sstream>
#include <vector>

#include "cli/manager/TransferCommands.h"
#include "cli/manager/UnitConnection.h"
#include "files/PathNames.h"
#include "manager/data/BankArchive.h"
#include "manager/data/BankDatManager.h"
#include "manager/data/BankFileChange.h"
#include "manager/gui/browser/SlotGrid.h"

namespace {

using namespace corvantide;
using Clock = std::chrono::steady_clock;

double msSince(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

double median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  const size_t n = values.size();
  return n % 2 != 0 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// A bank file of 128 patches named as a user names them, shown in a grid.
struct NamedGrid {
  juce::TemporaryFile file{".corva"};
  BankDatManager banks{nullptr, {}, FactoryDigests()};
  SlotGridModel model{banks, {}};
  SlotGrid grid{model};

  NamedGrid() {
    const char* stems[] = {"Warm Pad",     "Bass",  "Deep Strings", "Lead",
                           "Bright Pluck", "Organ", "Bells",        "Choir"};
    CorvaDat bank;
    std::vector<uint8_t> patch(2808, 0);
    for (int slot = 0; slot < kSlotCount; ++slot) {
      const auto name = juce::String(stems[slot % 8]) + " " + juce::String(slot + 1);
      std::fill(patch.begin() + kPatchNameOffset, patch.begin() + kPatchNameOffset + kNameLength + 1, 0);
      std::memcpy(patch.data() + kPatchNameOffset, name.toRawUTF8(), static_cast<size_t>(name.length()));
      bank.setPatch(slot, patch.data(), static_cast<int>(patch.size()));
    }
    writeSingleBankFile(bank, file.getFile().getFullPathName().toStdString());
    model.setEntry(banks.openSingleBankFile(file.getFile().getFullPathName().toStdString()));
    model.reload();
    grid.setSize(672, 629);
  }
};

// `redraw`: every cell changes before each paint (all selected, then none),
// so that each is drawn anew rather than copied from its last picture.
void paintGrid(benchmark::State& state, float scale, double boundMs, bool redraw = false) {
  juce::ScopedJuceInitialiser_GUI juce;
  NamedGrid named;
  // An opaque window paints into an image without alpha, as this one.
  juce::Image image(juce::Image::RGB, juce::roundToInt(672 * scale), juce::roundToInt(629 * scale), true);
  std::vector<double> times;
  bool all = false;
  for (auto _ : state) {
    if (redraw) {
      all = !all;
      if (all)
        named.grid.selectAll();
      else
        named.grid.clearSelection();
    }
    const auto start = Clock::now();
    juce::Graphics g(image);
    g.addTransform(juce::AffineTransform::scale(scale));
    named.grid.paintEntireComponent(g, false);
    const double ms = msSince(start);
    times.push_back(ms);
    state.SetIterationTime(ms / 1000);
  }
  const double med = median(times);
  state.counters["median_ms"] = med;
  state.counters["bound_ms"] = boundMs;
  state.counters["x_bound"] = med / boundMs;
}

void BM_PaintGrid100(benchmark::State& state) {
  paintGrid(state, 1.0f, 2.0);
}
void BM_PaintGrid150(benchmark::State& state) {
  paintGrid(state, 1.5f, 3.0);
}
void BM_PaintGridRedrawn100(benchmark::State& state) {
  paintGrid(state, 1.0f, 2.0, true);
}
void BM_PaintGridRedrawn150(benchmark::State& state) {
  paintGrid(state, 1.5f, 3.0, true);
}
BENCHMARK(BM_PaintGrid100)->Iterations(300)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PaintGrid150)->Iterations(300)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PaintGridRedrawn100)->Iterations(100)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PaintGridRedrawn150)->Iterations(100)->UseManualTime()->Unit(benchmark::kMillisecond);

// The unit's bank A and a bank file, each in a grid of its own, over one
// connection to a simulated Grande.
struct DragSetup {
  std::ostringstream out, err;
  cli::CliStreams io{out, err};
  cli::UnitConnection unit{io};
  juce::TemporaryFile dropFile{".corva"};
  juce::TemporaryFile pullFile{".corva"};
  std::unique_ptr<BankDatManager> banks;
  std::unique_ptr<SlotGridModel> unitModel, fileModel;
  std::unique_ptr<SlotGrid> unitGrid, fileGrid;

  bool open() {
    if (!unit.connect({.unitOptions = "GR:latency=1,bandwidth=1000000"})) return false;
    banks = std::make_unique<BankDatManager>(&unit.requests(), nullptr, FactoryDigests());
    createEmptyBankFile(dropFile.getFile().getFullPathName().toStdString());
    unitModel = std::make_unique<SlotGridModel>(*banks, nullptr);
    fileModel = std::make_unique<SlotGridModel>(*banks, nullptr);
    unitModel->addListener(banks.get());
    fileModel->addListener(banks.get());
    unitGrid = std::make_unique<SlotGrid>(*unitModel);
    fileGrid = std::make_unique<SlotGrid>(*fileModel);
    unitGrid->setSize(672, 629);
    fileGrid->setSize(672, 629);
    unitModel->setEntry(banks->openSingleUnitBank(0));
    fileModel->setEntry(banks->openSingleBankFile(dropFile.getFile().getFullPathName().toStdString()));
    fileModel->setEditable(true);
    unitModel->reload();
    return unit.waitUntilIdle();
  }

  // The drop of the unit grid's whole selection on the file grid's first cell.
  double drag() {
    unitGrid->selectAll();
    auto& cell = fileGrid->cell(0);
    const juce::DragAndDropTarget::SourceDetails details({}, unitGrid.get(),
                                                         cell.getLocalBounds().getCentre());
    const auto start = Clock::now();
    cell.itemDropped(details);
    if (!unit.waitUntilIdle()) return -1;
    return msSince(start);
  }

  double pull() {
    const auto start = Clock::now();
    if (cli::pullBank(unit, {false, 0}, pathFromText(pullFile.getFile().getFullPathName().toStdString()),
                      io) != cli::kExitOk)
      return -1;
    return msSince(start);
  }
};

void BM_DragUnitBankOntoFile(benchmark::State& state) {
  juce::ScopedJuceInitialiser_GUI juce;
  DragSetup setup;
  if (!setup.open()) {
    state.SkipWithError(setup.err.str().c_str());
    return;
  }
  std::vector<double> drags, pulls;
  for (auto _ : state) {
    const double pull = setup.pull();
    const double drag = setup.drag();
    if (pull < 0 || drag < 0) {
      state.SkipWithError(setup.err.str().c_str());
      return;
    }
    pulls.push_back(pull);
    drags.push_back(drag);
    state.SetIterationTime(drag / 1000);
  }
  const double dragMs = median(drags), pullMs = median(pulls);
  state.counters["drag_ms"] = dragMs;
  state.counters["pull_ms"] = pullMs;
  state.counters["x_pull"] = dragMs / pullMs;
  state.counters["bound_x"] = 1.1;
}
BENCHMARK(BM_DragUnitBankOntoFile)->Iterations(5)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
