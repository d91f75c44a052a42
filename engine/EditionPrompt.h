// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The question both updater windows ask when the unit answered the
// identification without naming its edition, and its answer.
namespace corvantide {

// The two buttons of the question. A box closed without either (Escape, its
// close box) counts as Exit.
enum class PromptAnswer { Continue, Exit };

// "Please make sure the connected unit is Corvantide Fullsize." and its
// siblings for editions 1..4; "... is correct." for any other number.
const char* EditionPrompt(int edition);

}  // namespace corvantide
