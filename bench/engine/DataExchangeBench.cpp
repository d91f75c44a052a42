// SPDX-License-Identifier: GPL-3.0-or-later
// Cost of one 502-byte data exchange of the update session against the
// in-process simulated unit: request build, checksums on both sides, write,
// the unit's handling and reply, read and judgement. Printed as a fraction of
// a 125 µs USB high-speed microframe, with the heap allocations per exchange
// counted by a replaced operator new (the goal is none).
#include <benchmark/benchmark.h>

#include <cstdio>

#include "bench/engine/AllocationCounter.h"
#include "engine/UpdateEngine.h"
#include "sim/update/SimulatedLink.h"

namespace corvantide {
namespace {

constexpr double kMicroframeNs = 125000.0;
constexpr double kGoalNs = 1000.0;
constexpr uint32_t kAddress = 0x08020000;
// Packets per pass over the same flash region: the unit then writes over bytes
// it already holds, as a long component would, without growing its memory.
constexpr int kPacketsPerPass = 2000;

void BM_DataExchange502(benchmark::State& state) {
  SessionState::instance().reset();
  sim::UpdateModeUnit unit;
  UpdateEngine engine(sim::SimulatedLinkFactory(unit));
  if (!engine.open()) {
    state.SkipWithError("no link");
    return;
  }
  engine.Probe(0);
  uint8_t chunk[SessionPacket::kMaxPayload];
  for (int i = 0; i < SessionPacket::kMaxPayload; ++i) chunk[i] = static_cast<uint8_t>(i * 13);
  auto pass = [&](int packets) {
    bool ok = engine.Start(0, kAddress);
    for (int i = 0; i < packets; ++i) ok = engine.Data(0, chunk, sizeof chunk).accepted() && ok;
    return ok;
  };
  if (!engine.Hello(0) || !pass(kPacketsPerPass)) {
    state.SkipWithError("the unit refused the warm-up pass");
    return;
  }

  int sent = kPacketsPerPass;
  bool accepted = true;
  const uint64_t allocationsBefore = AllocationCount();
  for (auto _ : state) {
    if (sent == kPacketsPerPass) {
      accepted = engine.Start(0, kAddress) && accepted;
      sent = 0;
    }
    const DataReply reply = engine.Data(0, chunk, sizeof chunk);
    benchmark::DoNotOptimize(reply);
    accepted = reply.accepted() && accepted;
    ++sent;
  }
  const double allocations = static_cast<double>(AllocationCount() - allocationsBefore);
  if (!accepted) state.SkipWithError("a data packet was refused");
  state.counters["allocs_per_exchange"] = benchmark::Counter(allocations, benchmark::Counter::kAvgIterations);
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(sizeof chunk));
}
BENCHMARK(BM_DataExchange502)->Unit(benchmark::kNanosecond)->Repetitions(9)->ReportAggregatesOnly(true);

// Keeps the console output and picks out the medians for the summary line.
class MedianReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median") {
        medianNs = run.GetAdjustedRealTime();
        const auto it = run.counters.find("allocs_per_exchange");
        if (it != run.counters.end()) allocationsPerExchange = it->second.value;
      }
    }
    ConsoleReporter::ReportRuns(runs);
  }
  double medianNs = -1;
  double allocationsPerExchange = -1;
};

}  // namespace
}  // namespace corvantide

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  corvantide::MedianReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  if (reporter.medianNs < 0) return 1;
  const double fraction = reporter.medianNs / corvantide::kMicroframeNs;
  std::printf(
      "median %.1f ns per 502-byte data exchange = %.5f of a 125 us microframe (1/%.0f); goal under %.0f ns: "
      "%s\n"
      "heap allocations per exchange: %.6f (goal 0: %s)\n",
      reporter.medianNs, fraction, 1.0 / fraction, corvantide::kGoalNs,
      reporter.medianNs < corvantide::kGoalNs ? "met" : "missed", reporter.allocationsPerExchange,
      reporter.allocationsPerExchange == 0 ? "met" : "missed");
  return reporter.medianNs < corvantide::kGoalNs && reporter.allocationsPerExchange == 0 ? 0 : 2;
}
