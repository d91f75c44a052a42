// SPDX-License-Identifier: GPL-3.0-or-later
// Feeds arbitrary bytes to the settings reader and writes back what it took.

#include <cstddef>
#include <cstdint>

#include "manager/data/ManagerSettings.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace corvantide;
  const auto settings = parseSettings(data, size);
  const auto bytes = settingsFileBytes(settings);
  if (!(parseSettings(bytes.getData(), bytes.getSize()) == settings)) __builtin_trap();
  return 0;
}
