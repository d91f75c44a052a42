// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Whether a name contains a text, ASCII letters in any case, where `*` in
// the text stands for any run of characters and `?` for one.

#include <string>
#include <string_view>

namespace corvantide {

// A text prepared once for matching many names.
class NamePattern {
 public:
  explicit NamePattern(std::string_view text);
  bool matches(std::string_view name) const;
  // For a name whose ASCII letters are lower-cased already.
  bool matchesLowered(std::string_view lowered) const;

 private:
  std::string lowered_;  // the text, lower-cased
  std::string glob_;     // `*text*`
  bool plain_ = true;    // without wildcards: a substring search
};

bool nameMatches(const std::string& text, const std::string& name);

}  // namespace corvantide
