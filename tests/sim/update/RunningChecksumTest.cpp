// SPDX-License-Identifier: GPL-3.0-or-later
// The unit's running whole-component checksum is FileChecksum over what it
// was sent, whatever the packet sizes, at every block boundary and at both
// sides of the 64 KiB reduction of a main-board block's length.
#include "sim/update/RunningChecksum.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "package/Checksum.h"

namespace corvantide::sim {
namespace {

TEST(RunningChecksum, EqualsFileChecksumOverTheBytesSent) {
  constexpr uint32_t kAddress = 0x40200000;
  // Around every block size and both sides of the 64 KiB length rule.
  const std::vector<size_t> sizes = {0,      1,      3,      1023,   1024,   1025,   2047,
                                     2049,   65535,  65536,  65537,  131071, 131072, 131073,
                                     196607, 196608, 200000, 262144, 327757};
  for (const int target : {0, 1, 2, 3, 4, 5}) {
    for (const size_t packet : {size_t{1}, size_t{7}, size_t{80}, size_t{502}}) {
      for (const size_t size : sizes) {
        // Sizes above a few blocks only for the larger packets, to keep it quick.
        if (packet < 80 && size > 70000) continue;
        std::vector<uint8_t> data(size);
        for (size_t i = 0; i < size; ++i) data[i] = static_cast<uint8_t>(i * 167 + i / 263 + target);
        FlashMemory flash;
        RunningChecksum running;
        running.reset(target, flash, kAddress);
        for (size_t offset = 0; offset < size; offset += packet) {
          const size_t n = std::min(packet, size - offset);
          flash.write(static_cast<uint32_t>(kAddress + offset), data.data() + offset, n);
          running.add(data.data() + offset, n);
        }
        ASSERT_EQ(running.value(), FileChecksum(data.data(), size, target))
            << "target " << target << ", packets of " << packet << ", " << size << " bytes";
      }
    }
  }
}

}  // namespace
}  // namespace corvantide::sim
