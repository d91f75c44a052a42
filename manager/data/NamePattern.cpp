// SPDX-License-Identifier: GPL-3.0-or-later
#include "manager/data/NamePattern.h"

#include <algorithm>

namespace corvantide {
namespace {

char lowered(char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// Glob matching of the whole name, backtracking only to the last `*`.
// `pattern` is lower-cased; the name is folded as it is read unless it is
// lower-cased already.
template <bool kFold>
bool globMatch(std::string_view pattern, std::string_view name) {
  size_t p = 0, n = 0, star = std::string_view::npos, resume = 0;
  while (n < name.size()) {
    const char c = kFold ? lowered(name[n]) : name[n];
    if (p < pattern.size() && (pattern[p] == '?' || pattern[p] == c)) {
      ++p;
      ++n;
    } else if (p < pattern.size() && pattern[p] == '*') {
      star = p++;
      resume = n;
    } else if (star != std::string_view::npos) {
      p = star + 1;
      n = ++resume;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == '*') ++p;
  return p == pattern.size();
}

}  // namespace

NamePattern::NamePattern(std::string_view text) {
  lowered_.reserve(text.size());
  for (char c : text) {
    lowered_.push_back(lowered(c));
    plain_ = plain_ && c != '*' && c != '?';
  }
  glob_ = "*" + lowered_ + "*";
  for (size_t start = 0; start <= lowered_.size();) {
    const size_t end = std::min(lowered_.find_first_of("*?", start), lowered_.size());
    if (end - start > needle_.size()) needle_ = lowered_.substr(start, end - start);
    start = end + 1;
  }
}

bool NamePattern::matchesLowered(std::string_view lowered) const {
  // Most names do not hold the pattern's longest plain run: no matching for those.
  if (lowered.find(needle_) == std::string_view::npos) return false;
  return plain_ || globMatch<false>(glob_, lowered);
}

bool NamePattern::matches(std::string_view name) const {
  return globMatch<true>(glob_, name);
}

bool nameMatches(const std::string& text, const std::string& name) {
  return NamePattern(text).matches(name);
}

}  // namespace corvantide
