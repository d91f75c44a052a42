// SPDX-License-Identifier: GPL-3.0-or-later
// Cost of the update job on the host, told apart from the simulated unit's:
// one 32 MiB main-board component written with BurnComponent into the
// in-process simulated unit, progress reported for every packet to a sink
// that coalesces the way the views do; then the same session's requests fed
// to a second unit on their own. The run less the replay is the host's work,
// the replay the unit's, which no real unit puts on the host. Each is set
// against a floor measured in the same run (every byte copied into a packet
// once and summed once, as the packet checksum does), and the host's, per
// packet, against the 125 us round trip of USB high speed: the goal is under
// 1 % of it. The packets are those the unit counted.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/UpdateJob.h"
#include "package/Checksum.h"
#include "sim/update/SimulatedLink.h"

namespace corvantide {
namespace {

constexpr double kRoundTripNs = 125000.0;
constexpr double kGoalFraction = 0.01;
constexpr int32_t kComponentSize = 32 << 20;
constexpr uint32_t kVoiceAddress = 0x40200000;  // "R8 voice", limit 0x5000000
constexpr int kRepetitions = 9;

using Clock = std::chrono::steady_clock;

double nsSince(Clock::time_point start) {
  return std::chrono::duration<double, std::nano>(Clock::now() - start).count();
}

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

// Keeps every request the host writes, so that the unit's share can be
// measured on its own.
class RecordingLink : public sim::SimulatedLink {
 public:
  RecordingLink(sim::UpdateModeUnit& unit, std::vector<std::vector<uint8_t>>& requests)
      : SimulatedLink(unit), requests_(requests) {}
  int write(const uint8_t* data, int count) override {
    requests_.emplace_back(data, data + count);
    return SimulatedLink::write(data, count);
  }

 private:
  std::vector<std::vector<uint8_t>>& requests_;
};

// The unit's work: every request written to it and its reply read.
bool replay(sim::UpdateModeUnit& unit, const std::vector<std::vector<uint8_t>>& requests) {
  uint8_t reply[kMaxPacket];
  bool ok = true;
  for (const std::vector<uint8_t>& request : requests) {
    ok = unit.hostWrite(request.data(), static_cast<int>(request.size())) && ok;
    ok = unit.hostRead(reply, kMaxPacket) > 0 && ok;
  }
  return ok;
}

// The least any side does with a component: copy each packet's bytes once
// and sum them once.
uint32_t copyAndSum(const std::vector<uint8_t>& data) {
  uint8_t packet[kMaxPacket];
  uint32_t sums = 0;
  for (size_t offset = 0; offset < data.size(); offset += SessionPacket::kMaxPayload) {
    const size_t n = std::min<size_t>(SessionPacket::kMaxPayload, data.size() - offset);
    std::memcpy(packet, data.data() + offset, n);
    benchmark::ClobberMemory();
    sums += PacketChecksum(packet, n);
  }
  return sums;
}

void BM_BurnComponent32MiB(benchmark::State& state) {
  std::vector<uint8_t> data(kComponentSize);
  for (size_t i = 0; i < data.size(); ++i) data[i] = static_cast<uint8_t>(i * 131 + (i >> 11));
  sim::UpdateModeUnit unit;
  sim::UpdateModeUnit replayUnit;
  CoalescingSink view;
  const MessageSink sink = view.sink();

  // A first run records the session and fills the simulator's flash, so the
  // runs measured overwrite it as a unit's flash is overwritten, without the
  // host's first-touch paging; the replay unit gets the same start.
  std::vector<std::vector<uint8_t>> requests;
  SessionState::instance().reset();
  UpdateEngine recorded([&] {
    std::vector<std::unique_ptr<BulkLink>> links;
    links.push_back(std::make_unique<RecordingLink>(unit, requests));
    return links;
  });
  bool ok = BurnComponent(recorded, kVoiceAddress, data.data(), kComponentSize, sink, 0) == 0;
  ok = replay(replayUnit, requests) && ok;
  view = {};

  double hostNs = 0, unitNs = 0, floorNs = 0, packets = 0;
  for (auto _ : state) {
    const int packetsBefore = unit.counters().dataPackets;
    SessionState::instance().reset();
    auto start = Clock::now();
    UpdateEngine engine(sim::SimulatedLinkFactory(unit));
    ok = BurnComponent(engine, kVoiceAddress, data.data(), kComponentSize, sink, 0) == 0 && ok;
    const double runNs = nsSince(start);
    state.SetIterationTime(runNs * 1e-9);

    start = Clock::now();
    ok = replay(replayUnit, requests) && ok;
    const double replayNs = nsSince(start);

    start = Clock::now();
    benchmark::DoNotOptimize(copyAndSum(data));
    floorNs += nsSince(start);
    hostNs += runNs - replayNs;
    unitNs += replayNs;
    packets += unit.counters().dataPackets - packetsBefore;
  }
  if (!ok) state.SkipWithError("the component was not written");
  const auto average = benchmark::Counter::kAvgIterations;
  state.counters["host_ns_per_packet"] = hostNs / packets;
  state.counters["unit_ns_per_packet"] = unitNs / packets;
  state.counters["floor_ns_per_packet"] = floorNs / packets;
  state.counters["host_x_floor"] = hostNs / floorNs;
  state.counters["unit_x_floor"] = unitNs / floorNs;
  state.counters["packets_per_run"] = benchmark::Counter(packets, average);
  state.counters["draws_per_run"] = benchmark::Counter(static_cast<double>(view.draws), average);
  state.counters["reports_per_run"] = benchmark::Counter(static_cast<double>(view.reports), average);
}
BENCHMARK(BM_BurnComponent32MiB)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(kRepetitions)
    ->ReportAggregatesOnly(true)
    ->UseManualTime();

// Keeps the console output and picks out the medians over the repetitions.
class MedianReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      if (run.run_type != Run::RT_Aggregate || run.aggregate_name != "median") continue;
      for (const auto& [name, counter] : run.counters) medians[name] = counter.value;
    }
    ConsoleReporter::ReportRuns(runs);
  }
  double median(const std::string& name) const {
    const auto it = medians.find(name);
    return it == medians.end() ? -1 : it->second;
  }
  std::map<std::string, double> medians;
};

}  // namespace
}  // namespace corvantide

int main(int argc, char** argv) {
  using namespace corvantide;
  benchmark::Initialize(&argc, argv);
  MedianReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  const double host = reporter.median("host_ns_per_packet");
  if (host < 0) return 1;
  const double fraction = host / kRoundTripNs;
  std::printf(
      "32 MiB main-board component, %.0f data packets per run (counted by the unit), medians of %d runs:\n"
      "host: %.0f ns per packet = %.2f x the floor = %.3f %% of a 125 us round trip (goal under 1 %%: %s)\n"
      "simulated unit: %.0f ns per packet = %.2f x the floor (its own work; no real unit puts it on the "
      "host)\n"
      "floor: %.0f ns per packet, every byte copied once and summed once, measured in the same runs\n"
      "progress: %.0f reports per run, %.0f drawn by a coalescing view\n",
      reporter.median("packets_per_run"), kRepetitions, host, reporter.median("host_x_floor"),
      fraction * 100.0, fraction < kGoalFraction ? "met" : "missed", reporter.median("unit_ns_per_packet"),
      reporter.median("unit_x_floor"), reporter.median("floor_ns_per_packet"),
      reporter.median("reports_per_run"), reporter.median("draws_per_run"));
  return fraction < kGoalFraction ? 0 : 2;
}
