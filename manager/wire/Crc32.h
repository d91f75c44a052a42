// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The frame checksum: CRC-32/JAMCRC (reflected, polynomial 0xEDB88320, start
// 0xFFFFFFFF, no final inversion).
#include <cstddef>
#include <cstdint>

namespace corvantide {

uint32_t Crc32Jam(const uint8_t* bytes, size_t count);

}  // namespace corvantide
