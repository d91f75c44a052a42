// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Writes what a simulated unit holds in flash to a folder, one file per chip
// and written run, named like "main-08000000.bin" (chip, start address in hex).
#include <filesystem>
#include <string>

#include "sim/update/UpdateModeUnit.h"

namespace corvantide::sim {

// Readies the folder for a dump before the unit is written to: creates it
// when missing, checks that files can be written there and removes the dump
// files an earlier run left (files of other names stay). False, with the
// reason in error, when the folder cannot take a dump.
bool PrepareFlashDump(const std::filesystem::path& folder, std::string& error);

// Creates the folder when missing. False, with the reason in error, when a
// file cannot be written.
bool DumpFlash(const UpdateModeUnit& unit, const std::filesystem::path& folder, std::string& error);

}  // namespace corvantide::sim
