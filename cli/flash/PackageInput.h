// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Opens and reads a package for a command, and settles its edition the way
// the update windows do: the header's, else the file name's.
#include <ostream>
#include <string>
#include <string_view>

#include "package/ComponentTable.h"
#include "package/DatFile.h"

namespace corvantide::cli {

enum class EditionSource { None, Header, FileName };

struct PackageInput {
  bool opened = false;
  std::string openError;  // why it was not opened: only regular files are
  int result = 0;         // ReadPackage's result; meaningful when opened
  std::string message;    // the reader's own message, when it gave one
  EditionSource editionSource = EditionSource::None;
  DatFile package;  // holds the components only when result is 0
};

// The reader's message goes to alert as it is raised, and into message.
PackageInput LoadPackage(const std::string& path, ComponentTable table, const Alert& alert);

// "header", "file_name", "none".
std::string_view EditionSourceName(EditionSource source);

// What a reader result means, for results without a message of their own.
std::string_view PackageResultText(int result);

// Why a package was not taken: the reader's result, or why the file was not
// opened.
std::string RejectionReason(const PackageInput& input);

// Says on err that the package was rejected and why, as
// "corvantide-flash COMMAND: PATH: rejected (result R): REASON", and gives
// kExitRejected.
int ReportRejected(const PackageInput& input, std::string_view command, const std::string& path,
                   std::ostream& err);

}  // namespace corvantide::cli
