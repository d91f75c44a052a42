// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The flash memory of one chip of the simulated unit, kept sparse: written
// runs of bytes by start address. Neighbouring and overlapping writes merge
// into one run, so a component written packet by packet is one run that a
// test can compare with the package.
#include <cstddef>
#include <cstdint>
#include <map>
#include <vector>

namespace corvantide::sim {

class FlashMemory {
 public:
  using Runs = std::map<uint32_t, std::vector<uint8_t>>;

  // Bytes past the end of the 32-bit address space are dropped.
  void write(uint32_t address, const uint8_t* data, size_t count);
  // count bytes from address; bytes never written read as 0xFF, as erased flash.
  std::vector<uint8_t> read(uint32_t address, size_t count) const;

  const Runs& runs() const { return runs_; }
  bool empty() const { return runs_.empty(); }

 private:
  Runs runs_;  // disjoint, never touching
};

}  // namespace corvantide::sim
