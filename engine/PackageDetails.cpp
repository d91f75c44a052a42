// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/PackageDetails.h"

#include <array>

#include "package/Edition.h"

namespace corvantide {
namespace {

// One row for each controller chip whose code the update passes over on units with the other
// variant; each row names its partner variant so the package can be checked for that code.
struct ControllerCode {
  int targetId;
  int otherVariant;   // the target id of the same controller's other chip
  const char* board;  // "sub-board", "keyboard"
  const char* other;  // the other chip variant, as the probe names it
};

// Entries come in pairs that point at each other, so a package holding both variants gets a plain
// note on each, and a package holding only one gets the stopping note on it.
constexpr std::array<ControllerCode, 4> kControllerCodes{{
    {kTargetStm32Sub, kTargetGd32Sub, "sub-board", "GD32"},
    {kTargetGd32Sub, kTargetStm32Sub, "sub-board", "STM32"},
    {kTargetStm32F030Keys, kTargetGd32F330Keys, "keyboard", "GD32"},
    {kTargetGd32F330Keys, kTargetStm32F030Keys, "keyboard", "STM32"},
}};

// The update job's rule: controller code for the chip variant the unit does
// not have is passed over; when the package lacks the code for the variant
// it has, the update stops there.
std::string PassedOver(int targetId, const std::vector<int>& targets) {
  for (const ControllerCode& code : kControllerCodes) {
    if (code.targetId != targetId) continue;
    bool packageHasOther = false;
    for (const int target : targets) packageHasOther = packageHasOther || target == code.otherVariant;
    // The article follows the variant's first letter, giving "an STM32 sub-board" or "a GD32
    // keyboard".
    std::string text = std::string("passed over on ") + (code.other[0] == 'S' ? "an " : "a ") + code.other +
                       " " + code.board;
    if (!packageHasOther) text += ", which stops the update";
    return text;
  }
  // A target id that is not in the table gets an empty text.
  return {};
}

}  // namespace

PackageDetails DescribePackage(const DatFile& package, ComponentTable table) {
  PackageDetails details;
  const std::string_view edition = EditionName(package.m_product);
  details.edition = edition.empty() ? "no edition: not checked" : "Corvantide " + std::string(edition);
  std::vector<int> targets;
  // All target ids are resolved first, because each component's note depends on which targets the
  // rest of the package holds.
  for (const FileChunk_t& component : package.files_info)
    targets.push_back(ResolveTarget(component.name, table).targetId);
  for (size_t i = 0; i < package.files_info.size(); ++i) {
    const FileChunk_t& component = package.files_info[i];
    details.components.push_back({component.name, component.version, component.length,
                                  std::string(TargetChipName(targets[i])), PassedOver(targets[i], targets)});
    // The 32-bit component sizes are summed in 64 bits.
    details.totalBytes += component.length;
  }
  return details;
}

std::string ByteCount(int64_t bytes) {
  // Commas go in from the right every three digits: "1234567" takes one at 4, then one at 1,
  // giving "1,234,567". The sign is put back in front afterwards.
  std::string digits = std::to_string(bytes < 0 ? -bytes : bytes);
  for (size_t i = digits.size(); i > 3; i -= 3) digits.insert(i - 3, ",");
  // Only exactly 1 takes the singular; 0 and -1 read "bytes".
  return (bytes < 0 ? "-" : "") + digits + (bytes == 1 ? " byte" : " bytes");
}

std::vector<std::string> DetailLines(const PackageDetails& details) {
  std::vector<std::string> lines = {"Edition: " + details.edition};
  const size_t count = details.components.size();
  for (size_t i = 0; i < count; ++i) {
    const ComponentDetails& component = details.components[i];
    // Components are numbered from 1 against the count, and an empty version shows as "none".
    std::string line = std::to_string(i + 1) + "/" + std::to_string(count) + " " + component.name +
                       ", version " + (component.version.empty() ? "none" : component.version) + ", " +
                       ByteCount(component.size) + ", " + component.chip;
    if (!component.passedOver.empty()) line += ": " + component.passedOver;
    lines.push_back(line);
  }
  lines.push_back("In all: " + ByteCount(details.totalBytes));
  return lines;
}

}  // namespace corvantide
