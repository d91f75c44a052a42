// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the transfer benchmarks share: the message thread's timers driving the
// engine, and the cable's lower bound for an exchange of one request and its
// answer.
#include <juce_events/juce_events.h>

#include <algorithm>
#include <functional>

#include "manager/engine/MsgProc.h"
#include "manager/protocol/SysExLink.h"
#include "manager/wire/Base64.h"
#include "sim/midi/VirtualUnit.h"

namespace corvantide::bench {

class Every : private juce::Timer {
 public:
  Every(int ms, std::function<void()> body) : body_(std::move(body)) { startTimer(ms); }
  ~Every() override { stopTimer(); }

 private:
  void timerCallback() override { body_(); }
  std::function<void()> body_;
};

// Calls `start`, then runs the message loop with the queue's and the
// engine's 100 ms timers until the engine is idle or the queue latched an
// error. The wall time in ms from the start.
inline double runEngineMs(SysExLink& link, MsgProc& engine, const std::function<void()>& start) {
  juce::uint32 last = juce::Time::getMillisecondCounter();
  Every queueTimer(100, [&] {
    const juce::uint32 now = juce::Time::getMillisecondCounter();
    link.queue().tick(static_cast<int>(now - last));
    last = now;
  });
  Every engineTimer(100, [&] { engine.tick(); });
  const double begin = juce::Time::getMillisecondCounterHiRes();
  start();
  while (!engine.idle() && !link.queue().errorLatched())
    juce::MessageManager::getInstance()->runDispatchLoopUntil(1);
  return juce::Time::getMillisecondCounterHiRes() - begin;
}

inline size_t frameBytes(size_t payload) {
  return 7 + Base64EncodedSize(4 + payload);
}

// One direction of a payload: one frame, or slices of 128 bytes each
// acknowledged by the other end before the next (the last acknowledgement
// overlaps what follows).
inline double payloadMs(const sim::VirtualUnit& unit, size_t payload) {
  if (payload <= 128) return unit.frameTimeMs(frameBytes(payload));
  const size_t slices = (payload + 127) / 128;
  double ms = 0;
  for (size_t i = 0; i < slices; ++i) {
    ms += unit.frameTimeMs(frameBytes(4 + std::min<size_t>(128, payload - i * 128)));
    if (i + 1 < slices) ms += unit.frameTimeMs(frameBytes(4));
  }
  return ms;
}

// The frames the link carries for one payload: one, or each slice and its
// acknowledgement, the last one included (it overlaps what follows, so
// payloadMs leaves it out).
inline uint64_t payloadFrames(size_t payload) {
  return payload <= 128 ? 1 : 2 * ((payload + 127) / 128);
}

// A request and its answer (payload sizes with their 2-byte codes): nothing
// of the protocol lets two of these frames travel at once.
inline double exchangeMs(const sim::VirtualUnit& unit, size_t request, size_t answer) {
  return payloadMs(unit, request) + payloadMs(unit, answer);
}

}  // namespace corvantide::bench
