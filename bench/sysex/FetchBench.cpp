// SPDX-License-Identifier: GPL-3.0-or-later
// Fetching 128 patches from the simulated instrument over a modelled cable
// of 1 ms latency per frame and 1 MB/s, in real time: sending the next
// request as soon as the head retires, against sending only on the 100 ms
// tick. Both are compared with the cable's own lower bound for the frames
// the exchange needs.
#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "manager/protocol/SysExLink.h"
#include "manager/wire/Base64.h"
#include "sim/midi/VirtualUnit.h"

namespace {

using Clock = std::chrono::steady_clock;
using corvantide::SysExLink;
using corvantide::sim::VirtualOptions;
using corvantide::sim::VirtualUnit;

constexpr int kPatches = 128;
constexpr int kPatchBytes = 2808;

size_t frameBytes(size_t payload) {
  return 7 + corvantide::Base64EncodedSize(4 + payload);
}

// One request frame, then the answer's slices, each but the last waiting
// for its acknowledgement; the last acknowledgement overlaps the next
// request. Nothing in the protocol runs two of these frames at once.
double lowerBoundMs(const VirtualUnit& unit) {
  const size_t answer = 2 + 2 + kPatchBytes;
  const size_t slices = (answer + 127) / 128;
  double perPatch = unit.frameTimeMs(frameBytes(4));
  for (size_t i = 0; i < slices; ++i) {
    const size_t data = std::min<size_t>(128, answer - i * 128);
    perPatch += unit.frameTimeMs(frameBytes(4 + data));
    if (i + 1 < slices) perPatch += unit.frameTimeMs(frameBytes(4));
  }
  return perPatch * kPatches;
}

void BM_Fetch128Patches(benchmark::State& state) {
  const bool sendOnRetire = state.range(0) != 0;
  VirtualOptions options;
  options.link = {1.0, 1000000};
  double bound = 0;
  for (auto _ : state) {
    SysExLink link;  // outlives the unit, whose thread delivers into it
    VirtualUnit unit(options, VirtualUnit::Clock::RealTime);
    link.queue().setSendOnRetire(sendOnRetire);
    link.framer().setOutput(&unit.hostOutput());
    unit.setHostInput([&](const uint8_t* data, size_t size) { link.framer().RecvMidiMessage(data, size); });
    bound = lowerBoundMs(unit);

    // The 100 ms timer of the message thread.
    std::atomic<bool> stop{false};
    std::thread timer([&] {
      auto next = Clock::now();
      while (!stop) {
        next += std::chrono::milliseconds(100);
        std::this_thread::sleep_until(next);
        link.queue().tick(100);
      }
    });

    const auto start = Clock::now();
    for (int slot = 0; slot < kPatches; ++slot) link.EncodeUpload(0, static_cast<uint8_t>(slot));
    link.queue().tick(0);
    while (link.queue().queuedCount() > 0) std::this_thread::sleep_for(std::chrono::microseconds(200));
    const double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    state.SetIterationTime(ms / 1000);

    stop = true;
    timer.join();
    link.framer().setOutput(nullptr);
    state.counters["fetch_ms"] = ms;
    state.counters["bound_ms"] = bound;
    state.counters["x_bound"] = ms / bound;
    if (link.queue().errorLatched()) state.SkipWithError("communication error");
  }
}

BENCHMARK(BM_Fetch128Patches)
    ->ArgName("send_on_retire")
    ->Arg(1)
    ->Arg(0)
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
