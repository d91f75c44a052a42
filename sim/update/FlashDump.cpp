#include "sim/update/FlashDump.h"

#include <cstdio>
#include <fstream>

namespace corvantide::sim {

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
      std::snprintf(name, sizeof name, "%s-%08X.bin", FlashChipName(chip), address);
      const std::filesystem::path path = folder / name;
      std::ofstream out(path, std::ios::binary | std::ios::trunc);
      out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
      if (!out) {
        error = "cannot write " + path.string();
        return false;
      }
    }
  }
  return true;
}

}  // namespace corvantide::sim
