// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/manager/FileArguments.h"

#include <ostream>
#include <system_error>

#include "files/PathNames.h"
#include "manager/data/EditMessages.h"

namespace corvantide::cli {

// If the path cannot be made absolute, it is returned as given.
std::filesystem::path absolutePath(const std::string& argument) {
  std::error_code error;
  const auto given = pathFromText(argument);
  auto path = std::filesystem::absolute(given, error);
  return error ? given : path;
}

// Digests supplied with the streams take precedence; otherwise they are loaded from the program
// data on each call.
FactoryDigests factoryDigests(const CliStreams& io) {
  return io.factoryDigests != nullptr ? *io.factoryDigests : FactoryDigests::loadProgramData();
}

// Prints the read-only message and returns true only for a factory file.
bool refuseFactoryBank(const std::filesystem::path& file, const CliStreams& io) {
  if (!factoryDigests(io).isFactoryFile(file)) return false;
  io.err << messages::kReadOnly << "\n";
  return true;
}

// Returns null after printing why the lock could not be acquired.
std::unique_ptr<FileLock> lockForChange(const std::filesystem::path& file, CliStreams& io) {
  std::string reason;
  auto lock = FileLock::acquire(file, reason);
  if (lock == nullptr) io.err << "cannot write " << textOf(file) << ": " << reason << "\n";
  return lock;
}

}  // namespace corvantide::cli
