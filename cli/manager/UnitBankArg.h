// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A unit bank on the command line: A-H (single banks 0-7) or M1-M5 (the
// Grande's multi banks 0-4).
#include <optional>
#include <string>

namespace corvantide::cli {

struct UnitBankArg {
  bool multi = false;
  int index = 0;
};

std::optional<UnitBankArg> parseUnitBank(const std::string& text);
std::string unitBankName(const UnitBankArg& bank);

}  // namespace corvantide::cli
