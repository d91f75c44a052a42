// `pull` of a full single bank from the simulated instrument over a modelled
// cable of 1 ms latency per frame and 1 MB/s, through the whole manager
// (connection, transfer engine, queue, bank data and file), against the
// cable's lower bound for the frames and bytes the pull actually moved.
#include <benchmark/benchmark.h>

#include <chrono>
#include <sstream>

#include "cli/manager/TransferCommands.h"
#include "cli/manager/UnitConnection.h"

namespace {

using namespace corvantide;

constexpr double kLatencyMs = 1.0;
constexpr double kBytesPerSecond = 1000000;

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
    const sim::LinkCounters before = unit.virtualUnit()->linkCounters();
    const auto start = std::chrono::steady_clock::now();
    const int result =
        cli::pullBank(unit, {false, 0}, bankFile.getFile().getFullPathName().toStdString(), io);
    const double ms =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    if (result != cli::kExitOk) {
      state.SkipWithError(err.str().c_str());
      return;
    }
    const sim::LinkCounters after = unit.virtualUnit()->linkCounters();
    const auto frames = static_cast<double>(after.frames - before.frames);
    const auto bytes = static_cast<double>(after.bytes - before.bytes);
    // Every frame waits for the one before it (one request at a time, each
    // slice acknowledged before the next), so the cable needs at least its
    // latency per frame plus the time of all bytes on the line.
    const double bound = frames * kLatencyMs + bytes / kBytesPerSecond * 1000;
    state.SetIterationTime(ms / 1000);
    state.counters["pull_ms"] = ms;
    state.counters["bound_ms"] = bound;
    state.counters["x_bound"] = ms / bound;
    state.counters["frames"] = frames;
    state.counters["bytes"] = bytes;
  }
}

BENCHMARK(BM_PullSingleBank)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
