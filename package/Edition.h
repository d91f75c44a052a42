// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The four editions of the instrument as the updater numbers them, and their
// two-letter model codes as packages and unit identities carry them.
#include <string_view>

namespace corvantide {

enum Edition : int {
  kEditionNone = 0,
  kEditionFullsize = 1,
  kEditionCompact = 2,
  kEditionWanderer = 3,
  kEditionGrande = 4,
};

// "FS", "CP", "WD", "GR"; empty for any other number.
std::string_view ModelCode(int edition);

// "Fullsize", "Compact", "Wanderer", "Grande"; empty for any other number.
std::string_view EditionName(int edition);

// 1..4 for a model code, 0 for anything else (case-sensitive).
int EditionFromModelCode(std::string_view code);

// The edition a package header names in its three product bytes: a zero byte
// followed by a model code; anything else is no edition.
int EditionFromProduct(const char product[3]);

// Fallback when a package header names no edition: the file-name part of the
// path (after the last '/' or '\') containing "FS" gives 1, otherwise "CP"
// gives 2, otherwise 0.
int EditionFromFileName(std::string_view path);

}  // namespace corvantide
