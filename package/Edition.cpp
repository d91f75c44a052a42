// SPDX-License-Identifier: GPL-3.0-or-later
#include "package/Edition.h"

#include <array>

namespace corvantide {

namespace {

// Maps edition numbers to model codes and names through arrays indexed by edition, with index 0
// left empty. Reverse lookups compare against the same code array. The product bytes and the file
// name each lead to an edition number.
constexpr std::array<std::string_view, 5> kModelCodes = {"", "FS", "CP", "WD", "GR"};

}  // namespace

std::string_view ModelCode(int edition) {
  if (edition < kEditionFullsize || edition > kEditionGrande) return {};
  return kModelCodes[static_cast<size_t>(edition)];
}

std::string_view EditionName(int edition) {
  constexpr std::array<std::string_view, 5> kNames = {"", "Fullsize", "Compact", "Wanderer", "Grande"};
  if (edition < kEditionFullsize || edition > kEditionGrande) return {};
  return kNames[static_cast<size_t>(edition)];
}

int EditionFromModelCode(std::string_view code) {
  for (int edition = kEditionFullsize; edition <= kEditionGrande; ++edition) {
    if (code == kModelCodes[static_cast<size_t>(edition)]) return edition;
  }
  return kEditionNone;
}

int EditionFromProduct(const char product[3]) {
  if (product[0] != '\0') return kEditionNone;
  // The code is the two bytes after the zero byte, compared in full, so a padded "F\0" matches
  // nothing.
  return EditionFromModelCode(std::string_view(product + 1, 2));
}

int EditionFromFileName(std::string_view path) {
  const size_t slash = path.find_last_of("/\\");
  // Only the last path part counts: "/FS/pack.dat" gives 0.
  const std::string_view fileName = slash == std::string_view::npos ? path : path.substr(slash + 1);
  // "FS" is tested first, so "FS_CP.dat" gives 1. Names containing "WD" or "GR" give 0.
  if (fileName.find("FS") != std::string_view::npos) return kEditionFullsize;
  if (fileName.find("CP") != std::string_view::npos) return kEditionCompact;
  return kEditionNone;
}

}  // namespace corvantide
