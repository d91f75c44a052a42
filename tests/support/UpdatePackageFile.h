// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Update package files for the updater tests.
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "package/PackageWriter.h"

namespace corvantide::testkit {

using PackageComponents = std::vector<std::pair<std::string, std::vector<uint8_t>>>;

// Writes a package for `edition` holding the components in their order, each
// at version "1.0"; the path as text.
inline std::string writePackage(const std::filesystem::path& path, int edition,
                                const PackageComponents& components) {
  std::string bytes = EncodeHeader(edition);
  for (const auto& [component, data] : components) {
    bytes += EncodeRecordHead(component, "1.0", static_cast<int32_t>(data.size()));
    bytes.append(data.begin(), data.end());
  }
  std::ofstream(path, std::ios::binary) << bytes;
  return path.string();
}

}  // namespace corvantide::testkit
