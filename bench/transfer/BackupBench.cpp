// SPDX-License-Identifier: GPL-3.0-or-later
// A full backup of a simulated Grande (8 single banks, 5 multi banks,
// favourites, 32 tuning tables) through the transfer engine over a modelled
// cable of 1 ms latency per frame and 1 MB/s, in real time with the 100 ms
// timers on the message thread and the backup file rewritten after every
// tuning table. Compared with the cable's own lower bound for the same
// exchanges.
#include <benchmark/benchmark.h>

#include "bench/transfer/BenchSupport.h"
#include "manager/engine/BackupImage.h"
#include "manager/engine/BackupRestore.h"
#include "manager/engine/MsgProc.h"
#include "manager/protocol/SysExLink.h"

namespace {

using namespace corvantide;

// Answers every dialog at once, giving the same path for new and existing backups and yes to every
// warning, so a backup runs with no user.
class FixedFile : public BackupDialogs {
 public:
  explicit FixedFile(std::string path) : path_(std::move(path)) {}
  void chooseNewBackup(const BackupFileChoice&, PathChosen chosen) override { chosen(path_); }
  void chooseExistingBackup(const BackupFileChoice&, PathChosen chosen) override { chosen(path_); }
  void confirm(const BackupWarning&, Confirmed confirmed) override { confirmed(true); }

 private:
  std::string path_;
};

// Sums the exchanges the backup needs, one after another. For each single bank: silence, then each
// slot's patch. For each multi bank, each slot costs three answers: patch banks 8 to 12, patch
// banks 13 to 17, and the multi.
double lowerBoundMs(const sim::VirtualUnit& unit, const sim::UnitMemory& memory) {
  double ms = 0;
  // Two exchanges, each a 2-byte request and a 2-byte answer.
  const double silence = 2 * bench::exchangeMs(unit, 2, 2);
  for (int b = 0; b < sim::kSingleBanks; ++b) {
    ms += silence;
    for (int s = 0; s < sim::kSlots; ++s) ms += bench::exchangeMs(unit, 4, 4 + memory.patches[b][s].size());
  }
  for (int m = 0; m < sim::kMultiBanks; ++m) {
    ms += silence;
    for (int s = 0; s < sim::kSlots; ++s)
      ms += bench::exchangeMs(unit, 4, 4 + memory.patches[8 + m][s].size()) +
            bench::exchangeMs(unit, 4, 4 + memory.patches[13 + m][s].size()) +
            bench::exchangeMs(unit, 4, 4 + memory.multis[m][s].size());
  }
  // The favourites answer carries 2 bytes per entry after its 2-byte code.
  ms += silence + bench::exchangeMs(unit, 2, 2 + 2 * memory.favourites.size());
  // Tuning requests are 3 bytes, and each answer is 3 plus the table size.
  for (const auto& table : memory.tunings) ms += bench::exchangeMs(unit, 3, 3 + table.size());
  return ms;
}

void BM_BackupGrande(benchmark::State& state) {
  juce::ScopedJuceInitialiser_GUI juce;
  // Reserves a unique temporary name, which createDirectory then turns into a folder.
  const juce::File folder = juce::File::createTempFile("corvantide-bench");
  folder.createDirectory();
  sim::VirtualOptions options;
  options.edition = sim::UnitEdition::Grande;
  options.link = {1.0, 1000000};
  for (auto _ : state) {
    // Declared before the unit so that it is destroyed after the unit, whose thread delivers into
    // it.
    SysExLink link;
    MsgProc engine(link);
    BackupImage image;
    FixedFile dialogs(folder.getChildFile("unit.corvagrdbackup").getFullPathName().toStdString());
    BackupRestore backup(engine, image, dialogs, {[] { return true; }, {}, folder});
    EngineCallbacks callbacks;
    // Rewrites the backup file after each tuning table, and that time is counted in the result.
    callbacks.tuningStored = [&image] { image.writeBackupFile(); };
    engine.setCallbacks(callbacks);
    sim::VirtualUnit unit(options, sim::VirtualUnit::Clock::RealTime);
    link.framer().setOutput(&unit.hostOutput());
    unit.setHostInput([&](const uint8_t* data, size_t size) { link.framer().RecvMidiMessage(data, size); });
    sim::UnitMemory memory;
    // The bound uses the sizes the simulated unit holds before the backup starts.
    unit.withUnit([&](sim::MidiUnit& u) { memory = u.memory(); });
    const double bound = lowerBoundMs(unit, memory);
    const double ms = bench::runEngineMs(link, engine, [&] { backup.backupUnit(kGrandeEdition); });
    state.SetIterationTime(ms / 1000);
    state.counters["backup_ms"] = ms;
    state.counters["bound_ms"] = bound;
    state.counters["x_bound"] = ms / bound;
    // Detaches the unit's output before the unit is destroyed at the end of the iteration.
    link.framer().setOutput(nullptr);
    if (link.queue().errorLatched()) state.SkipWithError("communication error");
  }
  folder.deleteRecursively();
}

// One iteration with manual time, so the reported figure is the wall time from runEngineMs.
BENCHMARK(BM_BackupGrande)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
