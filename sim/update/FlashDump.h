#pragma once
// Writes what a simulated unit holds in flash to a folder, one file per chip
// and written run, named like "main-08000000.bin" (chip, start address in hex).
#include <filesystem>
#include <string>

#include "sim/update/UpdateModeUnit.h"

namespace corvantide::sim {

// Creates the folder when missing. False, with the reason in error, when a
// file cannot be written.
bool DumpFlash(const UpdateModeUnit& unit, const std::filesystem::path& folder, std::string& error);

}  // namespace corvantide::sim
