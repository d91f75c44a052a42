// SPDX-License-Identifier: GPL-3.0-or-later
#include "manager/data/PatchData.h"

#include <algorithm>
#include <cstring>

namespace corvantide {

std::string readName(const uint8_t* field) {
  // The name stops at the first zero byte. A field of 16 bytes with no zero gives 16 characters.
  const auto* end = std::find(field, field + kNameLength, uint8_t{0});
  return std::string(reinterpret_cast<const char*>(field), static_cast<size_t>(end - field));
}

void writeName(uint8_t* field, const std::string& name) {
  const size_t count = std::min(name.size(), static_cast<size_t>(kNameLength));
  std::memcpy(field, name.data(), count);
  // With 16 characters the zero lands at field[16], so the field needs 17 bytes. Bytes after the
  // zero are left as they were.
  field[count] = 0;
}

void writeNameField(uint8_t* field, const std::string& name) {
  std::memset(field, 0, kNameLength);
  // The field is cleared first, so all 16 bytes are set; no byte beyond is written.
  std::memcpy(field, name.data(), std::min(name.size(), static_cast<size_t>(kNameLength)));
}

}  // namespace corvantide
