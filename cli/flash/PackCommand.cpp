// SPDX-License-Identifier: GPL-3.0-or-later
// corvantide-flash pack: builds a package from component files, in the order
// given. Refuses what the reader would refuse, so every package it writes
// reads back, and replaces OUT only with a whole package.
#include <cctype>
#include <charconv>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "cli/flash/Subcommand.h"
#include "cli/flash/Text.h"
#include "files/RegularFile.h"
#include "files/ReplacingFile.h"
#include "files/TemporaryFiles.h"
#include "package/ComponentTable.h"
#include "package/Edition.h"
#include "package/PackageFormat.h"
#include "package/PackageReader.h"
#include "package/PackageWriter.h"

namespace corvantide::cli {
namespace {

constexpr std::string_view kUsage =
    "usage: corvantide-flash pack --edition FS|CP|WD|GR|none -o OUT.dat [--ver WORD]\n"
    "                             NAME=FILE[:VERSION] ...\n"
    "\n"
    "Writes a package for the edition with the components in the order given.\n"
    "NAME is a component name of the table (for example \"R8 code\"), FILE the\n"
    "component's bytes and VERSION its version text (at most 20 characters);\n"
    "the last ':' separates the version (a drive letter's colon, as in C:\\, does\n"
    "not), so write FILE: for a path that holds one.\n"
    "\n"
    "  --edition CODE  the edition's model code, or none\n"
    "  -o, --output    the package file to write; it is replaced only by a whole\n"
    "                  package, so a failure leaves it as it was\n"
    "  --ver WORD      the header's version word, 0 to 65535, decimal or 0x hex\n"
    "                  (default 0)\n"
    "\n"
    "Exit status: 0 written, 1 usage error or refused component.\n";

// One checked NAME=FILE[:VERSION] argument. length is the file's measured size, written into the
// record head and copied exactly.
struct Component {
  std::string name;
  std::string version;
  std::filesystem::path file;
  int32_t length = 0;
};

// Parses NAME=FILE[:VERSION] and checks it against the table; returns an
// error text, empty when the component is fine.
std::string parseComponent(const std::string& argument, Component& component) {
  // The first '=' ends the name, so a path may contain '=' but a name may not.
  const size_t equals = argument.find('=');
  if (equals == std::string::npos) return "'" + argument + "' is not NAME=FILE[:VERSION]";
  component.name = argument.substr(0, equals);
  std::string file = argument.substr(equals + 1);
  // The last colon splits off the version: "fw.bin:1.2" gives fw.bin and 1.2, and "C:\fw.bin:"
  // gives C:\fw.bin and an empty version, because its last colon is not at index 1.
  const size_t colon = file.rfind(':');
  // "C:\..." or "C:/...": the colon of a drive letter belongs to the path.
  const bool driveLetter = colon == 1 && std::isalpha(static_cast<unsigned char>(file[0])) &&
                           file.size() > 2 && (file[2] == '\\' || file[2] == '/');
  if (colon != std::string::npos && !driveLetter) {
    component.version = file.substr(colon + 1);
    file.resize(colon);
  }
  component.file = file;

  // The name must match a table row; that row also supplies the size limit checked below.
  const int row = FindComponent(component.name);
  if (row < 0) return "'" + component.name + "' is not a component name of the table";
  if (component.version.size() > kTextFieldSize)
    return "version '" + component.version + "' is longer than 20 characters";
  // The file is checked as a regular file before its size is asked for.
  if (const std::string problem = RegularFileProblem(component.file); !problem.empty())
    return "cannot read " + file + ": " + problem;
  std::error_code error;
  const auto size = std::filesystem::file_size(component.file, error);
  if (error) return "cannot read " + file + ": " + error.message();
  if (size == 0) return file + " is empty";
  // Sizes are bounded by the row's own limit, so different components allow different sizes.
  const uint32_t limit = kComponentTable[static_cast<size_t>(row)].sizeLimit;
  if (size > limit)
    return file + " is larger than the limit of '" + component.name + "' (" + Hex32(limit) + " bytes)";
  component.length = static_cast<int32_t>(size);
  return {};
}

// Copies the component's bytes; an error names the file that failed.
bool copyComponent(const Component& component, const std::string& path, ReplacingFile& out,
                   std::string& error) {
  std::ifstream in(component.file, std::ios::binary);
  std::vector<char> buffer(1 << 20);
  // Copies exactly length bytes in chunks of 1 MiB, so memory stays fixed whatever the component's
  // size.
  for (int64_t left = component.length; left > 0;) {
    const auto want =
        static_cast<std::streamsize>(std::min<int64_t>(left, static_cast<int64_t>(buffer.size())));
    in.read(buffer.data(), want);
    // A file that shrank after it was measured is an error, because the record head already
    // announced length bytes.
    if (in.gcount() != want) {
      error = "cannot read " + component.file.string() + ": it ended before its " +
              std::to_string(component.length) + " bytes";
      return false;
    }
    std::string reason;
    if (!out.write(buffer.data(), static_cast<size_t>(want), reason)) {
      error = "cannot write " + path + ": " + reason;
      return false;
    }
    left -= want;
  }
  return true;
}

// The package goes to a temporary file that replaces OUT only when it is
// whole: a failure, or Ctrl+C, leaves OUT as it was, whatever it is.
bool writePackage(const std::string& path, int edition, uint16_t ver,
                  const std::vector<Component>& components, std::string& error) {
  // Called before the temporary file is created, so the signal handling covers the whole write.
  removeTemporaryFilesOnSignals();
  ReplacingFile out{std::filesystem::path(path)};
  std::string reason;
  // Each failing write leaves its text in reason, which the single message at the end reports.
  const auto written = [&](const std::string& bytes) {
    return out.write(bytes.data(), bytes.size(), reason);
  };
  // The header comes first; then each component's record head and bytes follow in argument order.
  bool ok = out.open(reason) && written(EncodeHeader(edition, ver));
  for (size_t i = 0; ok && i < components.size(); ++i) {
    const Component& component = components[i];
    ok = written(EncodeRecordHead(component.name, component.version, component.length));
    // copyComponent has already set error, so this returns without the generic write message
    // below.
    if (ok && !copyComponent(component, path, out, error)) return false;
  }
  // Only commit replaces OUT; any earlier failure skips it and OUT stays as it was.
  if (ok && out.commit(reason)) return true;
  error = "cannot write " + path + ": " + reason;
  return false;
}

// Decimal, or hexadecimal after "0x": a leading zero is no octal prefix.
std::optional<uint16_t> parseWord(std::string_view text) {
  int base = 10;
  // "0x1F" gives 31, "010" gives 10, and a bare "0x" stays decimal and then fails at the 'x'.
  if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
    text.remove_prefix(2);
    base = 16;
  }
  unsigned value = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value, base);
  // An empty text, trailing characters or a value over 0xFFFF, such as 70000, are refused.
  if (text.empty() || ec != std::errc() || end != text.data() + text.size() || value > 0xFFFF)
    return std::nullopt;
  return static_cast<uint16_t>(value);
}

int runPack(Arguments& args, std::ostream& out, std::ostream& err) {
  const auto editionCode = args.takeOption("--edition");
  const auto output = args.takeOption("--output", "-o");
  const auto verText = args.takeOption("--ver");
  const auto arguments = args.takePositionals();
  if (!args.ok()) return UsageError(err, "pack", args.error());
  if (!editionCode) return UsageError(err, "pack", "--edition is required");
  if (!output) return UsageError(err, "pack", "-o OUT.dat is required");

  const int edition = EditionFromModelCode(*editionCode);
  // EditionFromModelCode gives kEditionNone both for "none" and for an unknown code, so the text
  // itself tells them apart.
  if (edition == kEditionNone && *editionCode != "none") {
    return UsageError(err, "pack", "--edition must be FS, CP, WD, GR or none");
  }
  // Without --ver the header's word is 0.
  const auto ver = verText ? parseWord(*verText) : std::optional<uint16_t>(0);
  if (!ver) return UsageError(err, "pack", "--ver must be a number from 0 to 65535");

  if (arguments.empty()) return UsageError(err, "pack", kPackageEmptyText);
  std::vector<Component> components(arguments.size());
  // Every argument is checked before anything is written, so one bad component leaves OUT
  // untouched.
  for (size_t i = 0; i < arguments.size(); ++i) {
    const std::string error = parseComponent(arguments[i], components[i]);
    if (!error.empty()) return UsageError(err, "pack", error);
  }
  std::string error;
  if (!writePackage(*output, edition, *ver, components, error)) {
    err << "corvantide-flash pack: " << error << "\n";
    // A failed write also exits with kExitUsage, which is the status 1 that the usage text gives.
    return kExitUsage;
  }
  out << "Packed " << components.size() << " component(s) into " << *output << "\n";
  return kExitOk;
}

}  // namespace

constinit const Subcommand kPackCommand{"pack", "build a package from component files", kUsage, runPack};

}  // namespace corvantide::cli
