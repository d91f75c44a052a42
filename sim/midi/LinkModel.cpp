// SPDX-License-Identifier: GPL-3.0-or-later
#include "sim/midi/LinkModel.h"

#include <algorithm>

namespace corvantide::sim {

LinkModel::LinkModel(LinkSettings settings, LinkFaults faults)
    : settings_(settings), faults_(std::move(faults)), random_(faults_.seed) {}

double LinkModel::frameTimeMs(size_t size) const {
  // Transfer time is bytes over rate, in milliseconds: 100 bytes at 3125 bytes per second take 32
  // ms. A rate of 0 makes it instant.
  const double transfer =
      settings_.bytesPerSecond > 0 ? 1000.0 * static_cast<double>(size) / settings_.bytesPerSecond : 0;
  return transfer + settings_.latencyMs;
}

bool LinkModel::chance(double percent) {
  if (percent <= 0) return false;
  return std::uniform_real_distribution<double>(0, 100)(random_) < percent;
}

void LinkModel::carry(Direction direction, const uint8_t* frame, size_t size, double nowMs) {
  // Frames are numbered before any fault is drawn, so dropped frames keep their numbers and both
  // directions share one count.
  const uint64_t number = ++counters_.frames;
  counters_.bytes += size;
  double& lineFree = lineFreeMs_[direction == Direction::ToUnit ? 0 : 1];
  // A frame waits for its own direction's line: if the line is busy until 40 ms, a 32 ms frame
  // sent at 30 starts at 40, frees the line at 72 and arrives at 72 plus latency.
  const double start = std::max(nowMs, lineFree);
  const double transfer = frameTimeMs(size) - settings_.latencyMs;
  lineFree = start + transfer;

  // The line time is spent before this check, so a dropped frame still holds up later frames.
  if (faults_.dropFrames.count(number) != 0 || chance(faults_.dropPercent)) {
    ++counters_.dropped;
    return;
  }
  Arrival arrival{direction, std::vector<uint8_t>(frame, frame + size),
                  start + transfer + settings_.latencyMs};
  if ((faults_.corruptFrames.count(number) != 0 || chance(faults_.corruptPercent)) && size > 8) {
    // One character in the middle of the text: the receiver's checksum
    // must catch it.
    uint8_t& c = arrival.frame[6 + (size - 7) / 2];
    c = c == 'A' ? 'B' : 'A';
    ++counters_.corrupted;
  }
  if (faults_.delayFrames.count(number) != 0 || chance(faults_.delayPercent)) {
    arrival.atMs += faults_.delayMs;
    ++counters_.delayed;
  }
  // Keyed by arrival time, then frame number, so equal times leave in sending order and a
  // held-back frame is overtaken by later ones.
  onTheWay_.emplace(std::make_pair(arrival.atMs, number), std::move(arrival));
}

std::optional<double> LinkModel::nextArrivalMs() const {
  if (onTheWay_.empty()) return std::nullopt;
  return onTheWay_.begin()->first.first;
}

std::optional<Arrival> LinkModel::takeArrived(double nowMs) {
  // Hands out one frame per call; the caller repeats until nothing more has arrived by nowMs.
  if (onTheWay_.empty() || onTheWay_.begin()->first.first > nowMs) return std::nullopt;
  Arrival arrival = std::move(onTheWay_.begin()->second);
  onTheWay_.erase(onTheWay_.begin());
  return arrival;
}

}  // namespace corvantide::sim
