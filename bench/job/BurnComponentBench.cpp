// Cost of the update job itself: one 32 MiB main-board component written with
// BurnComponent into the in-process simulated unit, progress reported for
// every packet to a sink that coalesces the way the views do. The host's and
// the simulator's work per 502-byte packet is set against the 125 us round
// trip a packet takes on USB high speed; the goal is under 1 % of it.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/UpdateJob.h"
#include "sim/update/SimulatedLink.h"

namespace corvantide {
namespace {

constexpr double kRoundTripNs = 125000.0;
constexpr double kGoalFraction = 0.01;
constexpr int32_t kComponentSize = 32 << 20;
constexpr uint32_t kVoiceAddress = 0x40200000;  // "R8 voice", limit 0x5000000
constexpr int64_t kPackets = (kComponentSize + 501) / 502;

// What a view does with a progress report: takes the number and draws only
// when it changed.
struct CoalescingSink {
  int shown = -1;
  int64_t reports = 0;
  int64_t draws = 0;
  MessageSink sink() {
    return [this](int type, const std::string& text) {
      if (type != MSG_PROGRESS) return;
      ++reports;
      const int percent = std::atoi(text.c_str());
      if (percent != shown) {
        shown = percent;
        ++draws;
      }
    };
  }
};

void BM_BurnComponent32MiB(benchmark::State& state) {
  std::vector<uint8_t> data(kComponentSize);
  for (size_t i = 0; i < data.size(); ++i) data[i] = static_cast<uint8_t>(i * 131 + (i >> 11));
  sim::UpdateModeUnit unit;
  CoalescingSink view;
  const MessageSink sink = view.sink();
  // A first run fills the simulator's flash, so the runs measured overwrite
  // it as a unit's flash is overwritten, without the host's first-touch paging.
  SessionState::instance().reset();
  UpdateEngine warmUp(sim::SimulatedLinkFactory(unit));
  bool ok = BurnComponent(warmUp, kVoiceAddress, data.data(), kComponentSize, sink, 0) == 0;
  view = {};
  for (auto _ : state) {
    SessionState::instance().reset();
    UpdateEngine engine(sim::SimulatedLinkFactory(unit));
    ok = BurnComponent(engine, kVoiceAddress, data.data(), kComponentSize, sink, 0) == 0 && ok;
  }
  if (!ok) state.SkipWithError("the component was not written");
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(kComponentSize));
  state.counters["draws_per_run"] =
      benchmark::Counter(static_cast<double>(view.draws), benchmark::Counter::kAvgIterations);
  state.counters["reports_per_run"] =
      benchmark::Counter(static_cast<double>(view.reports), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_BurnComponent32MiB)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3)
    ->Repetitions(7)
    ->ReportAggregatesOnly(true)
    ->UseRealTime();

class MedianReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      if (run.run_type != Run::RT_Aggregate || run.aggregate_name != "median") continue;
      medianRunNs = run.real_accumulated_time / static_cast<double>(run.iterations) * 1e9;
      if (const auto it = run.counters.find("draws_per_run"); it != run.counters.end())
        draws = it->second.value;
      if (const auto it = run.counters.find("reports_per_run"); it != run.counters.end())
        reports = it->second.value;
    }
    ConsoleReporter::ReportRuns(runs);
  }
  double medianRunNs = -1;
  double draws = 0;
  double reports = 0;
};

}  // namespace
}  // namespace corvantide

int main(int argc, char** argv) {
  using namespace corvantide;
  benchmark::Initialize(&argc, argv);
  MedianReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  if (reporter.medianRunNs < 0) return 1;
  const double perPacketNs = reporter.medianRunNs / static_cast<double>(kPackets);
  const double fraction = perPacketNs / kRoundTripNs;
  const double throughput = kComponentSize / (reporter.medianRunNs * 1e-9);  // bytes per second
  const double usbThroughput = 502.0 / (kRoundTripNs * 1e-9);
  std::printf(
      "32 MiB main-board component, %lld packets of 502 bytes\n"
      "median host+simulator cost per packet: %.0f ns = %.3f %% of a 125 us round trip (goal under 1 %%: "
      "%s)\n"
      "throughput: %.1f MB/s = %.0f x the %.2f MB/s that one 125 us round trip per packet allows\n"
      "progress: %.0f reports per run, %.0f drawn by a coalescing view\n",
      static_cast<long long>(kPackets), perPacketNs, fraction * 100.0,
      fraction < kGoalFraction ? "met" : "missed", throughput / 1e6, throughput / usbThroughput,
      usbThroughput / 1e6, reporter.reports, reporter.draws);
  return fraction < kGoalFraction ? 0 : 2;
}
