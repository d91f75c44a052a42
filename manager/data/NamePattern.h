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
  // The longest run of the text without wildcards (the whole text when it
  // has none): every name that matches contains it.
  const std::string& needle() const { return needle_; }

 private:
  std::string lowered_;  // the text, lower-cased
  std::string glob_;     // `*text*`
  std::string needle_;
  bool plain_ = true;  // without wildcards: a substring search
};

bool nameMatches(const std::string& text, const std::string& name);

}  // namespace corvantide
