// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What a package will write, shown before anything is written: the edition
// it is for and, for every component, its name, version, size and receiving
// chip, and when the unit's controller variant makes the update pass it
// over. Both update windows and corvantide-flash show these same lines.
#include <cstdint>
#include <string>
#include <vector>

#include "package/ComponentTable.h"
#include "package/DatFile.h"

namespace corvantide {

struct ComponentDetails {
  std::string name;
  std::string version;
  int32_t size = 0;
  std::string chip;  // the receiving chip
  // For controller code: when the update passes it over ("passed over on a
  // GD32 sub-board", ", which stops the update" when the package holds no
  // code for that variant); empty for a component that is always written.
  std::string passedOver;
};

struct PackageDetails {
  // "Corvantide Fullsize", or "no edition: not checked".
  std::string edition;
  std::vector<ComponentDetails> components;
  int64_t totalBytes = 0;
};

// The package's edition as the windows settled it (its header's, else its
// file name's); the names resolved in table.
PackageDetails DescribePackage(const DatFile& package, ComponentTable table = kComponentTable);

// "300,000 bytes".
std::string ByteCount(int64_t bytes);

// The lines shown: "Edition: ...", then one per component,
// "1/2 R8 code, version 2.1, 300,000 bytes, main board", with its
// passedOver after a colon when it has one.
std::vector<std::string> DetailLines(const PackageDetails& details);

}  // namespace corvantide
