// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// How a reader or a link shows a message to the user: a message box in a
// window, a line on standard error in a terminal. The caller supplies it; an
// empty one shows nothing.
#include <functional>
#include <string>

namespace corvantide {

using Alert = std::function<void(const std::string& text)>;

}  // namespace corvantide
