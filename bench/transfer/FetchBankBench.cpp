// Fetching a full single bank (128 patches) through the transfer engine from
// the simulated instrument over a modelled cable of 1 ms latency per frame
// and 1 MB/s, in real time with the engine's and the queue's 100 ms timers on
// the message thread. Compared with the cable's own lower bound for the
// frames of the same exchange. Argument: 0 into a bank without a file (the
// clipboard), 1 into a bank file, which is rewritten after every patch.
#include <benchmark/benchmark.h>
#include <juce_events/juce_events.h>

#include <functional>

#include "manager/data/CorvaDat.h"
#include "manager/link/Base64.h"
#include "manager/link/MsgProc.h"
#include "manager/link/SysExMessageQueue.h"
#include "sim/midi/VirtualUnit.h"

namespace {

using namespace corvantide;

constexpr int kPatches = 128;

class Every : private juce::Timer {
 public:
  Every(int ms, std::function<void()> body) : body_(std::move(body)) { startTimer(ms); }
  ~Every() override { stopTimer(); }

 private:
  void timerCallback() override { body_(); }
  std::function<void()> body_;
};

size_t frameBytes(size_t payload) {
  return 7 + Base64EncodedSize(4 + payload);
}

// Keep silence and leave silence (request and answer each), then per patch
// the request frame and the answer's slices, each but the last waiting for
// its acknowledgement. No two of these frames can travel at once.
double lowerBoundMs(const sim::VirtualUnit& unit) {
  const size_t answer = 2 + 2 + sim::kPatchRoom;
  const size_t slices = (answer + 127) / 128;
  double perPatch = unit.frameTimeMs(frameBytes(4));
  for (size_t i = 0; i < slices; ++i) {
    perPatch += unit.frameTimeMs(frameBytes(4 + std::min<size_t>(128, answer - i * 128)));
    if (i + 1 < slices) perPatch += unit.frameTimeMs(frameBytes(4));
  }
  return perPatch * kPatches + 4 * unit.frameTimeMs(frameBytes(2));
}

void BM_FetchBankThroughEngine(benchmark::State& state) {
  juce::ScopedJuceInitialiser_GUI juce;
  const bool intoFile = state.range(0) != 0;
  const juce::File folder = juce::File::createTempFile("corvantide-bench");
  folder.createDirectory();
  sim::VirtualOptions options;
  options.link = {1.0, 1000000};
  for (auto _ : state) {
    SysExMessageQueue queue;
    MsgProc engine(queue);
    CorvaDat bank;
    if (intoFile) bank.load(folder.getChildFile("fetched.corva").getFullPathName().toStdString());
    sim::VirtualUnit unit(options, sim::VirtualUnit::Clock::RealTime);
    queue.setOutput(&unit.hostOutput());
    unit.setHostInput([&](const uint8_t* data, size_t size) { queue.RecvMidiMessage(data, size); });
    const double bound = lowerBoundMs(unit);
    {
      juce::uint32 last = juce::Time::getMillisecondCounter();
      Every queueTimer(100, [&] {
        const juce::uint32 now = juce::Time::getMillisecondCounter();
        queue.tick(static_cast<int>(now - last));
        last = now;
      });
      Every engineTimer(100, [&] { engine.tick(); });
      const double start = juce::Time::getMillisecondCounterHiRes();
      engine.readPatches(0, SlotSelection::range(0, kPatches), bank, 0);
      while (!engine.idle() && !queue.errorLatched())
        juce::MessageManager::getInstance()->runDispatchLoopUntil(1);
      const double ms = juce::Time::getMillisecondCounterHiRes() - start;
      state.SetIterationTime(ms / 1000);
      state.counters["fetch_ms"] = ms;
      state.counters["bound_ms"] = bound;
      state.counters["x_bound"] = ms / bound;
    }
    queue.setOutput(nullptr);
    if (queue.errorLatched() || bank.countPresent() != kPatches) state.SkipWithError("fetch incomplete");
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
