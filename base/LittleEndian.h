// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Numbers stored least significant byte first, as every format and protocol
// of the unit keeps them. Reads and writes take any byte type (uint8_t, char,
// std::byte) so that buffers of either kind need no cast at the call.
#include <cstdint>

namespace corvantide {

namespace little_endian_detail {
template <typename Byte>
constexpr uint32_t ByteAt(const Byte* p, int index) {
  static_assert(sizeof(Byte) == 1, "little-endian reads take bytes");
  return static_cast<uint8_t>(p[index]);
}
}  // namespace little_endian_detail

template <typename Byte>
constexpr uint16_t ReadLe16(const Byte* p) {
  using little_endian_detail::ByteAt;
  return static_cast<uint16_t>(ByteAt(p, 0) | (ByteAt(p, 1) << 8));
}
template <typename Byte>
constexpr uint32_t ReadLe32(const Byte* p) {
  using little_endian_detail::ByteAt;
  return ByteAt(p, 0) | (ByteAt(p, 1) << 8) | (ByteAt(p, 2) << 16) | (ByteAt(p, 3) << 24);
}
template <typename Byte>
constexpr uint64_t ReadLe64(const Byte* p) {
  return static_cast<uint64_t>(ReadLe32(p)) | (static_cast<uint64_t>(ReadLe32(p + 4)) << 32);
}

template <typename Byte>
constexpr void WriteLe16(Byte* p, uint16_t v) {
  static_assert(sizeof(Byte) == 1, "little-endian writes take bytes");
  p[0] = static_cast<Byte>(v & 0xFF);
  p[1] = static_cast<Byte>(v >> 8);
}
template <typename Byte>
constexpr void WriteLe32(Byte* p, uint32_t v) {
  WriteLe16(p, static_cast<uint16_t>(v));
  WriteLe16(p + 2, static_cast<uint16_t>(v >> 16));
}
template <typename Byte>
constexpr void WriteLe64(Byte* p, uint64_t v) {
  WriteLe32(p, static_cast<uint32_t>(v));
  WriteLe32(p + 4, static_cast<uint32_t>(v >> 32));
}

// Appends V to a container of bytes (std::vector<uint8_t>, std::string, ...).
template <typename Bytes>
void AppendLe16(Bytes& out, uint16_t v) {
  using Byte = typename Bytes::value_type;
  out.push_back(static_cast<Byte>(v & 0xFF));
  out.push_back(static_cast<Byte>(v >> 8));
}

}  // namespace corvantide
