// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Counts every global operator new of the program it is linked into.
#include <cstdint>

namespace corvantide {

uint64_t AllocationCount();

}  // namespace corvantide
