// SPDX-License-Identifier: GPL-3.0-or-later
// Whatever the host writes, the simulated unit answers within one packet and
// never reads or writes outside its buffers.
#include <cstdlib>

#include "fuzz/session/Frames.h"
#include "sim/update/UpdateModeUnit.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace corvantide;
  sim::UpdateUnitOptions options;
  if (size > 0) {
    options.protocolVersion = 1 + (data[0] & 1);
    options.subBoard = (data[0] & 2) ? sim::ControllerVariant::Gd32 : sim::ControllerVariant::Stm32;
    options.edition = (data[0] >> 2) % 5;
  }
  sim::UpdateModeUnit unit(options);
  fuzzing::Frames frames(data, size);
  const uint8_t* frame = nullptr;
  size_t length = 0;
  uint8_t reply[kMaxPacket + 16];
  while (frames.next(frame, length)) {
    unit.hostWrite(frame, static_cast<int>(length > 4096 ? 4096 : length));
    const int got = unit.hostRead(reply, kMaxPacket);
    if (got > kMaxPacket) std::abort();
  }
  return 0;
}
