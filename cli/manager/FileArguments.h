// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the commands share about the files named on their command lines: the
// path as the bytes the system gave (never converted to text), the factory
// banks that are never changed, and the lock taken before a file is changed.
#include <filesystem>
#include <memory>
#include <string>

#include "cli/manager/ManagerCli.h"
#include "files/FileLock.h"
#include "manager/data/FactoryDigests.h"

namespace corvantide::cli {

// The argument as a path from the current folder, byte for byte.
std::filesystem::path absolutePath(const std::string& argument);

// The table given in io, else the one beside the program.
FactoryDigests factoryDigests(const CliStreams& io);

// True (after saying so) when the file is a factory bank, which is never changed.
bool refuseFactoryBank(const std::filesystem::path& file, const CliStreams& io);

// The lock for changing the file; null after saying why it cannot be had.
std::unique_ptr<FileLock> lockForChange(const std::filesystem::path& file, CliStreams& io);

}  // namespace corvantide::cli
