// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A bare host for talking to the simulated unit in tests: it frames a
// request (sliced when long, paced by the unit's acknowledgements) and
// collects the answer (acknowledging the unit's slices).
#include <deque>

#include "sim/midi/MidiUnit.h"
#include "tests/manager/wire/LinkTestSupport.h"

namespace corvantide::testkit {

class HostEnd {
 public:
  explicit HostEnd(sim::MidiUnit& unit) : unit_(unit) {
    unit_.setSender([this](const uint8_t* frame, size_t size) { inbox_.emplace_back(frame, frame + size); });
  }

  // The answer payload, or empty when the unit stayed silent.
  Bytes request(const Bytes& payload) {
    std::vector<Bytes> slices;
    if (payload.size() <= 128) {
      slices.push_back(payload);
    } else {
      const size_t count = (payload.size() + 127) / 128;
      for (size_t i = 0; i < count; ++i) {
        Bytes slice = {22, 0, static_cast<uint8_t>(i), static_cast<uint8_t>(count)};
        slice.insert(slice.end(), payload.begin() + static_cast<std::ptrdiff_t>(i * 128),
                     payload.begin() + static_cast<std::ptrdiff_t>(std::min(payload.size(), (i + 1) * 128)));
        slices.push_back(slice);
      }
    }
    send(slices[0]);
    Bytes joined;
    while (!inbox_.empty()) {
      const Bytes got = payloadOf(inbox_.front());
      inbox_.pop_front();
      if (got.size() >= 4 && got[0] == 23) {
        if (got[2] + 1u < slices.size()) send(slices[got[2] + 1u]);
      } else if (got.size() >= 4 && got[0] == 22) {
        joined.insert(joined.end(), got.begin() + 4, got.end());
        send({23, 0, got[2], got[3]});
        if (got[2] + 1 == got[3]) return joined;
      } else {
        return got;
      }
    }
    return {};
  }

  void send(const Bytes& payload) {
    const Bytes frame = frameOf(payload);
    unit_.receive(frame.data(), frame.size());
  }

 private:
  sim::MidiUnit& unit_;
  std::deque<Bytes> inbox_;
};

}  // namespace corvantide::testkit
