// SPDX-License-Identifier: GPL-3.0-or-later
// Fetching a full single bank (128 patches) through the transfer engine from
// the simulated instrument over a modelled cable of 1 ms latency per frame
// and 1 MB/s, in real time with the engine's and the queue's 100 ms timers on
// the message thread. Compared with the cable's own lower bound for the
// frames of the same exchange. Argument: 0 into a bank without a file (the
// clipboard), 1 into a bank file, which is rewritten after every patch.
#include <benchmark/benchmark.h>
#include <juce_events/juce_events.h>

#include "bench/transfer/BenchSupport.h"
#include "manager/data/CorvaDat.h"
#include "manager/engine/MsgProc.h"
#include "manager/protocol/SysExLink.h"
#include "sim/midi/VirtualUnit.h"

namespace {

using namespace corvantide;

constexpr int kPatches = 128;

// Keep silence and leave silence, then per patch the request and its sliced
// answer.
double lowerBoundMs(const sim::VirtualUnit& unit) {
  return kPatches * bench::exchangeMs(unit, 4, 4 + sim::kPatchRoom) + 2 * bench::exchangeMs(unit, 2, 2);
}

void BM_FetchBankThroughEngine(benchmark::State& state) {
  juce::ScopedJuceInitialiser_GUI juce;
  const bool intoFile = state.range(0) != 0;
  const juce::File folder = juce::File::createTempFile("corvantide-bench");
  folder.createDirectory();
  sim::VirtualOptions options;
  options.link = {1.0, 1000000};
  for (auto _ : state) {
    SysExLink link;
    MsgProc engine(link);
    CorvaDat bank;
    if (intoFile) bank.load(folder.getChildFile("fetched.corva").getFullPathName().toStdString());
    sim::VirtualUnit unit(options, sim::VirtualUnit::Clock::RealTime);
    link.framer().setOutput(&unit.hostOutput());
    unit.setHostInput([&](const uint8_t* data, size_t size) { link.framer().RecvMidiMessage(data, size); });
    const double bound = lowerBoundMs(unit);
    const double ms = bench::runEngineMs(
        link, engine, [&] { engine.readPatches(0, SlotSelection::range(0, kPatches), bank, 0); });
    state.SetIterationTime(ms / 1000);
    state.counters["fetch_ms"] = ms;
    state.counters["bound_ms"] = bound;
    state.counters["x_bound"] = ms / bound;
    link.framer().setOutput(nullptr);
    if (link.queue().errorLatched() || bank.countPresent() != kPatches)
      state.SkipWithError("fetch incomplete");
  }
  folder.deleteRecursively();
}

BENCHMARK(BM_FetchBankThroughEngine)
    ->ArgName("into_file")
    ->Arg(0)
    ->Arg(1)
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
