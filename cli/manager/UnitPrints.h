// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The banks of a connected unit as bank prints (BankPrint.h), labelled "A"-"H"
// and, on a Grande, "M1"-"M5": only the names (as `names` reads them), or the
// whole patches (as `pull` reads them), which gives their sounds too.
#include <optional>
#include <vector>

#include "cli/manager/ManagerCli.h"
#include "manager/data/BankPrint.h"

namespace corvantide::cli {

class UnitConnection;

std::optional<std::vector<BankPrint>> readUnitNames(UnitConnection& unit, CliStreams& io);
std::optional<std::vector<BankPrint>> readUnitBanks(UnitConnection& unit, CliStreams& io);

}  // namespace corvantide::cli
