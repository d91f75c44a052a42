// SPDX-License-Identifier: GPL-3.0-or-later
#include "launch/Arguments.h"

namespace corvantide {

// Every argument after the first "--" is literal, and that includes any later "--", which is kept
// as a positional.
Arguments::Arguments(const std::vector<std::string>& args) {
  bool literal = false;
  for (const std::string& arg : args) {
    if (!literal && arg == "--") {
      literal = true;
      continue;
    }
    items_.push_back({arg, literal});
  }
}

// Only the first error is kept, so the reported message is the earliest problem.
void Arguments::fail(std::string message) {
  if (error_.empty()) error_ = std::move(message);
}

// Removes every occurrence, so a repeated flag counts once and sets no error.
bool Arguments::takeFlag(std::string_view name) {
  bool found = false;
  for (auto it = items_.begin(); it != items_.end();) {
    if (!it->literal && it->text == name) {
      found = true;
      it = items_.erase(it);
    } else {
      ++it;
    }
  }
  return found;
}

std::optional<std::string> Arguments::takeOption(std::string_view name, std::string_view shortName) {
  std::optional<std::string> value;
  for (auto it = items_.begin(); it != items_.end();) {
    if (it->literal) {
      ++it;
      continue;
    }
    const std::string& text = it->text;
    std::optional<std::string> found;
    auto next = it + 1;
    if (text == name || (!shortName.empty() && text == shortName)) {
      // An option given as the last argument has no value. It is removed and reported, and any
      // earlier value is returned.
      if (next == items_.end()) {
        fail(std::string(name) + " needs a value");
        items_.erase(it);
        return value;
      }
      found = next->text;
      // Moves past the value so that the erase below removes both the name and its value.
      ++next;
    } else if (text.size() > name.size() && text.compare(0, name.size(), name) == 0 &&
               text[name.size()] == '=') {
      found = text.substr(name.size() + 1);
    }
    if (!found) {
      ++it;
      continue;
    }
    // A repeat sets the error, but the later value still replaces the earlier one.
    if (value) fail(std::string(name) + " is given more than once");
    value = std::move(found);
    it = items_.erase(it, next);
  }
  return value;
}

std::vector<std::string> Arguments::takePositionals() {
  std::vector<std::string> positionals;
  for (const Item& item : items_) {
    // A lone "-" counts as a positional. Items are returned even when an unknown option sets the
    // error.
    if (!item.literal && item.text.size() > 1 && item.text[0] == '-') fail("unknown option " + item.text);
    positionals.push_back(item.text);
  }
  items_.clear();
  return positionals;
}

}  // namespace corvantide
