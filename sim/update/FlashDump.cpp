// SPDX-License-Identifier: GPL-3.0-or-later
#include "sim/update/FlashDump.h"

#include <cctype>
#include <cstdio>
#include <fstream>

namespace corvantide::sim {
namespace {

// "main-40020000.bin": a chip's name, a dash, eight upper-case hex digits.
bool IsDumpFileName(const std::string& name) {
  constexpr size_t kAddressDigits = 8;
  const size_t dash = name.find('-');
  // The length must be exactly dash + 1 + 8 + 4. For "main-40020000.bin" the dash is at 4 and the
  // size is 17. The first dash ends the chip name, so a name containing a dash never matches.
  if (dash == std::string::npos || name.size() != dash + 1 + kAddressDigits + 4 ||
      name.compare(dash + 1 + kAddressDigits, 4, ".bin") != 0)
    return false;
  for (size_t i = dash + 1; i < dash + 1 + kAddressDigits; ++i) {
    // Lower-case hex digits are rejected, matching the %08X that DumpFlash writes.
    if (!std::isdigit(static_cast<unsigned char>(name[i])) && (name[i] < 'A' || name[i] > 'F')) return false;
  }
  const std::string chip = name.substr(0, dash);
  // Only the names of known chips count, so other files in the folder are left alone.
  for (int i = 0; i < kFlashChipCount; ++i) {
    if (chip == FlashChipName(static_cast<FlashChip>(i))) return true;
  }
  return false;
}

}  // namespace

bool PrepareFlashDump(const std::filesystem::path& folder, std::string& error) {
  namespace fs = std::filesystem;
  std::error_code ec;
  fs::create_directories(folder, ec);
  // create_directories reports no error when the path already exists, so is_directory catches an
  // existing file at that path.
  if (ec || !fs::is_directory(folder)) {
    error = "cannot use " + folder.string() +
            " for the flash dump: " + (ec ? ec.message() : std::string("not a folder"));
    return false;
  }
  const fs::path probe = folder / ".flash-dump-check";
  // Writability is tested by actually creating a file. The probe is removed whether or not the
  // open worked.
  const bool writable = static_cast<bool>(std::ofstream(probe, std::ios::binary));
  fs::remove(probe, ec);
  if (!writable) {
    error = "cannot write files in " + folder.string();
    return false;
  }
  for (const auto& entry : fs::directory_iterator(folder, ec)) {
    // Entries that are not regular files, or whose names do not match, are skipped. The first
    // removal that fails stops the function.
    if (!entry.is_regular_file(ec) || !IsDumpFileName(entry.path().filename().string())) continue;
    fs::remove(entry.path(), ec);
    if (ec) {
      error = "cannot remove " + entry.path().string() + ": " + ec.message();
      return false;
    }
  }
  return true;
}

bool DumpFlash(const UpdateModeUnit& unit, const std::filesystem::path& folder, std::string& error) {
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  if (ec) {
    error = "cannot create " + folder.string() + ": " + ec.message();
    return false;
  }
  for (int i = 0; i < kFlashChipCount; ++i) {
    const FlashChip chip = static_cast<FlashChip>(i);
    for (const auto& [address, bytes] : unit.flash(chip).runs()) {
      char name[32];
      // One file per run, named after its start address. A run at 0x08000000 on the main chip
      // becomes "main-08000000.bin".
      std::snprintf(name, sizeof name, "%s-%08X.bin", FlashChipName(chip), address);
      const std::filesystem::path path = folder / name;
      // trunc replaces a file of the same name rather than appending to it.
      std::ofstream out(path, std::ios::binary | std::ios::trunc);
      out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
      // Stops at the first failed write. Files already written stay in the folder.
      if (!out) {
        error = "cannot write " + path.string();
        return false;
      }
    }
  }
  return true;
}

}  // namespace corvantide::sim
