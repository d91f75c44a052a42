// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The cable between host and unit: each direction is a serial line that
// carries one frame after the other at a given rate, and every frame arrives
// a fixed latency after its last byte left. Faults lose, hold back or damage
// chosen frames. Time is given by the caller, so the model runs on a fake
// clock in tests and on the real one in programs.
#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <random>
#include <set>
#include <utility>
#include <vector>

namespace corvantide::sim {

enum class Direction { ToUnit, ToHost };

struct LinkSettings {
  double latencyMs = 0;       // per frame
  double bytesPerSecond = 0;  // 0: no limit
};

struct LinkFaults {
  // Chance per frame, in percent, drawn from a generator seeded with seed.
  double dropPercent = 0;
  double corruptPercent = 0;
  double delayPercent = 0;
  double delayMs = 6000;  // extra time of a held-back frame: longer than a request's time-out
  uint32_t seed = 1;
  // Chosen frames by number (from 1, counting both directions).
  std::set<uint64_t> dropFrames;
  std::set<uint64_t> corruptFrames;
  std::set<uint64_t> delayFrames;
};

struct LinkCounters {
  uint64_t frames = 0;
  uint64_t bytes = 0;
  uint64_t dropped = 0;
  uint64_t corrupted = 0;
  uint64_t delayed = 0;
};

struct Arrival {
  Direction direction;
  std::vector<uint8_t> frame;
  double atMs;
};

class LinkModel {
 public:
  explicit LinkModel(LinkSettings settings = {}, LinkFaults faults = {});

  // A frame leaves one end at nowMs.
  void carry(Direction direction, const uint8_t* frame, size_t size, double nowMs);
  // When the next frame arrives, if one is on its way.
  std::optional<double> nextArrivalMs() const;
  // The earliest frame that has arrived by nowMs.
  std::optional<Arrival> takeArrived(double nowMs);

  const LinkSettings& settings() const { return settings_; }
  LinkFaults& faults() { return faults_; }
  const LinkCounters& counters() const { return counters_; }
  // Time one frame of size bytes takes end to end on an idle line.
  double frameTimeMs(size_t size) const;

 private:
  bool chance(double percent);

  LinkSettings settings_;
  LinkFaults faults_;
  LinkCounters counters_;
  std::mt19937 random_;
  double lineFreeMs_[2] = {0, 0};
  std::map<std::pair<double, uint64_t>, Arrival> onTheWay_;
};

}  // namespace corvantide::sim
