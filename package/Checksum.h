// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The two checksums of the update session: the 16-bit ones'-complement packet
// checksum and the whole-component checksum built from it.
#include <cstddef>
#include <cstdint>

namespace corvantide {

// Internet checksum over big-endian byte pairs; a last odd byte counts as its
// value times 256. The count is taken modulo 65536, as the unit does.
uint16_t PacketChecksum(const uint8_t* bytes, size_t count);

// Bytes per block of the whole-component checksum for the receiving chip:
// 2048 for the sub-board controller, 1024 for the keyboard controller,
// 131072 for the main boards.
size_t FileChecksumBlockSize(int targetId);

// Sum of the packet checksums of the component's blocks. The block size
// depends on the receiving chip (target id); each block's length is reduced
// to 16 bits before it is summed, exactly as the unit computes it.
uint32_t FileChecksum(const uint8_t* data, size_t size, int targetId);

}  // namespace corvantide
