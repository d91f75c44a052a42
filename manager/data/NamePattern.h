// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Whether a name contains a text, ASCII letters in any case, where `*` in
// the text stands for any run of characters and `?` for one.

#include <string>

namespace corvantide {

bool nameMatches(const std::string& text, const std::string& name);

}  // namespace corvantide
