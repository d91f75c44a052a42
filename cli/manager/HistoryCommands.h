// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// `bank history|undo|revert`: the kept versions of a bank file, through the
// history installed for this process (BankHistory.h).

#include "cli/manager/ManagerCli.h"

namespace corvantide::cli {

int showBankHistory(const Args& args, CliStreams& io);
int undoBankChange(const Args& args, CliStreams& io);
int revertBank(const Args& args, CliStreams& io);

}  // namespace corvantide::cli
