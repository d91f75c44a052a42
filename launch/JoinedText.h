// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Text put together from string literals at compile time, so a usage text
// can share its lines with another program's and still be a constant.
#include <array>
#include <cstddef>
#include <string_view>

namespace corvantide {

template <size_t... N>
consteval auto JoinText(const char (&... parts)[N]) {
  std::array<char, (N + ...) - sizeof...(N) + 1> joined{};
  size_t at = 0;
  for (const std::string_view part : {std::string_view(parts, N - 1)...}) {
    for (const char c : part) joined[at++] = c;
  }
  return joined;
}

// The text of JoinText's result, without its closing zero.
template <size_t N>
constexpr std::string_view TextOf(const std::array<char, N>& joined) {
  return std::string_view(joined.data(), N - 1);
}

}  // namespace corvantide
