// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Builds the byte images of a package header and of record heads. The pack
// command writes packages with them; tests and benchmarks build fixtures.
#include <cstdint>
#include <string>
#include <string_view>

namespace corvantide {

// "R8Pack", the edition's model code after a zero byte (three zero bytes for
// edition 0), the version word and an empty prompt.
std::string EncodeHeader(int edition, uint16_t ver = 0);

// Version and name are written zero-padded; only their first 20 bytes fit.
std::string EncodeRecordHead(std::string_view name, std::string_view version, int32_t length);

}  // namespace corvantide
