// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Runs one component's session against a simulated unit the way the update
// job does (chunk sizes, resends after "Checksum error."), and says where it
// stopped.
#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "engine/UpdateEngine.h"
#include "sim/update/SimulatedLink.h"

namespace corvantide::sim {

using Bytes = std::vector<uint8_t>;

struct SessionRun {
  std::string failedAt;           // empty: the component was written and checked
  std::vector<int> dataFailures;  // status of each refused data packet, -1 for no reply
  int identity = 0;
};

inline SessionRun RunSession(UpdateModeUnit& unit, EngineProfile profile, int target, uint32_t address,
                             const Bytes& data,
                             const std::function<void(UpdateUnitOptions&)>& beforeData = {}) {
  UpdateEngine engine(SimulatedLinkFactory(unit), profile);
  SessionRun run;
  auto fail = [&](const char* step) {
    engine.Bye(target);
    run.failedAt = step;
    return run;
  };
  if (!engine.open()) {
    run.failedAt = "open";
    return run;
  }
  engine.Probe(target);
  if (!engine.Hello(target, &run.identity)) return fail("hello");
  if (!engine.Start(target, address)) return fail("start");
  if (beforeData) beforeData(unit.options());
  const size_t chunk = (target == 0 || target == 3) ? 502 : 80;
  int retries = 5;
  for (size_t offset = 0; offset < data.size();) {
    const int n = static_cast<int>(std::min(chunk, data.size() - offset));
    const DataReply reply = engine.Data(target, data.data() + offset, n);
    if (reply.accepted()) {
      offset += n;
      retries = 5;
      continue;
    }
    run.dataFailures.push_back(reply.replied ? static_cast<int>(reply.status) : -1);
    if (!(reply.replied && reply.status == 2 && retries-- > 0)) return fail("data");
  }
  engine.End(target);
  if (!engine.Total(target, data.data(), data.size()).matches) return fail("total");
  if (!engine.Bye(target)) run.failedAt = "bye";
  return run;
}

inline Bytes Pattern(size_t size) {
  Bytes data(size);
  for (size_t i = 0; i < size; ++i) data[i] = static_cast<uint8_t>(i * 7 + i / 256);
  return data;
}

}  // namespace corvantide::sim
