// SPDX-License-Identifier: GPL-3.0-or-later
// `pull` of a full single bank from the simulated instrument over a modelled
// cable of 1 ms latency per frame and 1 MB/s, through the whole manager
// (connection, transfer engine, queue, bank data and file), against the
// cable's lower bound for the same exchanges: the frame times of the link
// itself for every frame that has to wait for the one before (the last
// acknowledgement of each sliced answer overlaps the next request, so it is
// not counted). The bound's frames, with those acknowledgements, must be the
// frames the link counted.
#include <benchmark/benchmark.h>

#include <chrono>
#include <sstream>

#include "bench/transfer/BenchSupport.h"
#include "cli/manager/TransferCommands.h"
#include "cli/manager/UnitConnection.h"

namespace {

using namespace corvantide;

constexpr int kBank = 0;

struct Bound {
  double ms = 0;
  uint64_t frames = 0;  // on the link, overlapping acknowledgements included
};

// Keep silence, one read per patch (the request, the sliced answer), leave silence.
Bound lowerBound(const sim::VirtualUnit& unit, const sim::UnitMemory& memory) {
  Bound bound;
  const auto exchange = [&](size_t request, size_t answer) {
    bound.ms += bench::exchangeMs(unit, request, answer);
    bound.frames += bench::payloadFrames(request) + bench::payloadFrames(answer);
  };
  exchange(2, 2);
  for (const auto& patch : memory.patches[kBank]) exchange(4, 4 + patch.size());
  exchange(2, 2);
  return bound;
}

void BM_PullSingleBank(benchmark::State& state) {
  std::ostringstream out, err;
  cli::CliStreams io{out, err};
  juce::TemporaryFile bankFile(".corva");
  for (auto _ : state) {
    cli::UnitConnection unit(io);
    if (!unit.connect({.unitOptions = "FS:latency=1,bandwidth=1000000"})) {
      state.SkipWithError(err.str().c_str());
      return;
    }
    sim::UnitMemory memory;
    unit.virtualUnit()->withUnit([&](sim::MidiUnit& u) { memory = u.memory(); });
    const Bound bound = lowerBound(*unit.virtualUnit(), memory);
    const sim::LinkCounters before = unit.virtualUnit()->linkCounters();
    const auto start = std::chrono::steady_clock::now();
    const int result =
        cli::pullBank(unit, {false, kBank}, bankFile.getFile().getFullPathName().toStdString(), io);
    const double ms =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    if (result != cli::kExitOk) {
      state.SkipWithError(err.str().c_str());
      return;
    }
    const uint64_t frames = unit.virtualUnit()->linkCounters().frames - before.frames;
    if (frames != bound.frames) {
      state.SkipWithError("the bound does not describe the frames the link carried");
      return;
    }
    state.SetIterationTime(ms / 1000);
    state.counters["pull_ms"] = ms;
    state.counters["bound_ms"] = bound.ms;
    state.counters["x_bound"] = ms / bound.ms;
    state.counters["frames"] = static_cast<double>(frames);
  }
}

BENCHMARK(BM_PullSingleBank)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
