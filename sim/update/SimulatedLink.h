// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A BulkLink straight into a simulated unit in the same process, for tests,
// benchmarks and the command line's simulated runs.
#include "engine/BulkLink.h"
#include "sim/update/UpdateModeUnit.h"

namespace corvantide::sim {

class SimulatedLink : public BulkLink {
 public:
  // The unit must outlive the link.
  explicit SimulatedLink(UpdateModeUnit& unit) : unit_(unit) {}

  const char* kind() const override { return "sim"; }
  // Opens while the unit is plugged in.
  bool open() override;
  bool isOpen() const override { return open_; }
  void close() override { open_ = false; }
  int write(const uint8_t* data, int count) override;
  // A read with no reply pending fails as a timed-out bulk read does.
  int read(uint8_t* buffer, int count, int& delivered) override;

 private:
  UpdateModeUnit& unit_;
  bool open_ = false;
};

// Links for an UpdateEngine: one SimulatedLink into the unit.
LinkFactory SimulatedLinkFactory(UpdateModeUnit& unit);

}  // namespace corvantide::sim
