// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/manager/UnitBankArg.h"

namespace corvantide::cli {

// Accepts exactly "A"-"H" (single banks 0-7) or "M1"-"M5" (multi banks 0-4). Lower case, other
// lengths and other digits give nullopt; for example, "M3" gives multi index 2.
std::optional<UnitBankArg> parseUnitBank(const std::string& text) {
  if (text.size() == 1 && text[0] >= 'A' && text[0] <= 'H') return UnitBankArg{false, text[0] - 'A'};
  if (text.size() == 2 && text[0] == 'M' && text[1] >= '1' && text[1] <= '5')
    return UnitBankArg{true, text[1] - '1'};
  return std::nullopt;
}

// The reverse of parseUnitBank: index 2 prints as "C", or as "M3" when multi.
std::string unitBankName(const UnitBankArg& bank) {
  return bank.multi ? "M" + std::to_string(bank.index + 1)
                    : std::string(1, static_cast<char>('A' + bank.index));
}

}  // namespace corvantide::cli
