// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Whether a standard stream is an interactive terminal. On Windows the null
// device counts as a character device for isatty, so the console is asked.

namespace corvantide::cli {

enum class StandardStream { In, Out, Err };

bool IsTerminal(StandardStream stream);

}  // namespace corvantide::cli
