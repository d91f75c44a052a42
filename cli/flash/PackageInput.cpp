// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/flash/PackageInput.h"

#include <fstream>

#include "cli/flash/Subcommand.h"
#include "cli/flash/Text.h"
#include "files/RegularFile.h"
#include "package/Edition.h"
#include "package/PackageReader.h"

namespace corvantide::cli {

PackageInput LoadPackage(const std::string& path, ComponentTable table, const Alert& alert) {
  PackageInput input;
  std::ifstream file;
  // A path that does not open as a regular file returns with opened false and openError set, and
  // nothing is read.
  if (!OpenRegularFile(path, file, input.openError)) return input;
  input.opened = true;
  input.package.m_name = path;
  // Each reader message overwrites input.message, so the last one is kept, and it is still passed
  // on to alert when alert is set.
  const Alert keep = [&](const std::string& text) {
    input.message = text;
    if (alert) alert(text);
  };
  input.result = ReadPackage(file, input.package.files_info, &input.package.m_product, keep, table);
  // On any other result the components are dropped, so package holds them only for a valid
  // package.
  if (input.result != kPackageOk) {
    input.package.files_info.clear();
    return input;
  }
  // The header's edition wins. The file name is consulted only when the header names none, and
  // editionSource stays None when neither gives one.
  if (input.package.m_product != kEditionNone) {
    input.editionSource = EditionSource::Header;
  } else {
    input.package.m_product = EditionFromFileName(path);
    if (input.package.m_product != kEditionNone) input.editionSource = EditionSource::FileName;
  }
  return input;
}

std::string_view EditionSourceName(EditionSource source) {
  switch (source) {
    case EditionSource::Header:
      return "header";
    case EditionSource::FileName:
      return "file_name";
    default:
      return "none";
  }
}

std::string_view PackageResultText(int result) {
  switch (result) {
    case kPackageOk:
      return "valid package";
    case kPackageInvalid:
      return "not a package, or a record is malformed or cut short";
    case kPackageOutOfMemory:
      return "out of memory for a component's data";
    case kPackageUnknownComponent:
      return "component name not in the table";
    case kPackageTooLarge:
      return "component larger than its size limit";
    case kPackageEmpty:
      return "no components";
    default:
      return "unknown result";
  }
}

}  // namespace corvantide::cli

namespace corvantide::cli {

std::string RejectionReason(const PackageInput& input) {
  // openError only means something when the file was not opened, and result only when it was.
  return input.opened ? std::string(PackageResultText(input.result))
                      : "cannot open the file: " + input.openError;
}

int ReportRejected(const PackageInput& input, std::string_view command, const std::string& path,
                   std::ostream& err) {
  err << "corvantide-flash " << command << ": " << Printable(path) << ": rejected";
  // The numeric result is printed only when the reader actually ran.
  if (input.opened) err << " (result " << input.result << ")";
  err << ": " << RejectionReason(input) << "\n";
  return kExitRejected;
}

}  // namespace corvantide::cli
