// SPDX-License-Identifier: GPL-3.0-or-later
#include "manager_app/ConnectionOptions.h"

#include <algorithm>
#include <optional>

namespace corvantide {
namespace {

// Only the first occurrence is taken: the option and its value leave args, and any later repeat
// stays for the caller to reject. The value is taken as given, so "--port --trace" names the port
// "--trace". With no value, the option stays in args and error is set.
std::optional<std::string> takeValue(std::vector<std::string>& args, const char* option, std::string& error) {
  const auto it = std::find(args.begin(), args.end(), option);
  if (it == args.end()) return std::nullopt;
  if (it + 1 == args.end()) {
    error = std::string(option) + " needs a value";
    return std::nullopt;
  }
  std::string value = *(it + 1);
  args.erase(it, it + 2);
  return value;
}

}  // namespace

// All three options are looked for even after one has failed, so when several lack a value, the
// last one's message is the one kept.
bool takeConnectionOptions(std::vector<std::string>& args, ConnectionOptions& options, std::string& error) {
  if (auto value = takeValue(args, "--virtual", error)) options.unitOptions = *value;
  if (auto value = takeValue(args, "--port", error)) options.port = *value;
  if (auto value = takeValue(args, "--trace", error)) options.tracePath = *value;
  if (!error.empty()) return false;
  if (!options.unitOptions.empty() && !options.port.empty()) {
    error = "give either --virtual or --port, not both";
    return false;
  }
  return true;
}

}  // namespace corvantide
