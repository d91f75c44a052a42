// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Whether the system's font engine reads font data: JUCE hands the data on
// without asking and fails badly when it cannot be read.
#include <cstddef>

namespace corvantide::FontData {

bool readable(const void* data, size_t size);

}  // namespace corvantide::FontData
