// SPDX-License-Identifier: GPL-3.0-or-later
// JUCE installs font data for the process with AddFontMemResourceEx and draws
// it with GDI: the data is readable when GDI finds a face in it.
#include <windows.h>

#include <vector>

#include "updater_widgets/FontData.h"

namespace corvantide::FontData {

bool readable(const void* data, size_t size) {
  if (data == nullptr || size == 0 || size > MAXDWORD) return false;
  // GDI takes the data as writable memory.
  std::vector<char> copy(static_cast<const char*>(data), static_cast<const char*>(data) + size);
  DWORD faces = 0;
  HANDLE font = AddFontMemResourceEx(copy.data(), static_cast<DWORD>(copy.size()), nullptr, &faces);
  if (font == nullptr) return false;
  RemoveFontMemResourceEx(font);
  return faces > 0;
}

}  // namespace corvantide::FontData
