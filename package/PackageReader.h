// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Reads a package file into memory, checking every record against the
// component table before anything is allocated for it.
#include <istream>

#include "package/Alert.h"
#include "package/ComponentTable.h"
#include "package/DatFile.h"

namespace corvantide {

enum PackageResult : int {
  kPackageOk = 0,
  kPackageInvalid = -22,      // not a package, or a record or its data is malformed or cut short
  kPackageOutOfMemory = -12,  // no memory for a component's data
  kPackageUnknownComponent = -1,
  kPackageTooLarge = -2,
  kPackageEmpty = -3,  // a header and no component: nothing to write
};

inline constexpr const char* kPackageEmptyText = "Package contains no components.";

// Reads the package from the stream's current position (its start, for a
// freshly opened file) and appends its records to list, which the caller
// passes empty. Stores the header's edition (0..4) in *edition when given.
// An unknown component or one over its limit is reported through alert
// before -1 or -2 is returned, a package without components before -3. Records read before a failure stay in
// list; the caller discards them.
int ReadPackage(std::istream& file, ChunkList& list, int* edition, const Alert& alert,
                ComponentTable table = kComponentTable);

}  // namespace corvantide
