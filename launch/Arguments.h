// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A small command-line reader shared by the subcommands of corvantide-flash
// and the updater windows: each takes the flags and options it knows, then
// the positional arguments; anything left that looks like an option is an
// error. "--" ends the options.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace corvantide {

class Arguments {
 public:
  explicit Arguments(const std::vector<std::string>& args);

  // True when the flag (for example "--json") was given; takes it.
  bool takeFlag(std::string_view name);

  // The value of "--name VALUE", "--name=VALUE" or "-s VALUE" (shortName),
  // or nothing when absent. A missing or repeated value sets the error.
  std::optional<std::string> takeOption(std::string_view name, std::string_view shortName = {});

  // What is left, in order. Sets the error when an unknown option is left.
  std::vector<std::string> takePositionals();

  bool ok() const { return error_.empty(); }
  const std::string& error() const { return error_; }

 private:
  struct Item {
    std::string text;
    bool literal;  // after "--": never an option
  };
  std::vector<Item> items_;
  std::string error_;

  void fail(std::string message);
};

}  // namespace corvantide
