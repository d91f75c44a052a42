// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The questions both updater windows ask before writing an unchecked unit
// (the unit answered the identification without naming its edition, or the
// package names none), and their answer.
namespace corvantide {

// The two buttons of the question. A box closed without either (Escape, its
// close box) counts as Exit.
enum class PromptAnswer { Continue, Exit };

// "Please make sure the connected unit is Corvantide Fullsize." and its
// siblings for editions 1..4; "... is correct." for any other number.
const char* EditionPrompt(int edition);

// "This package names no edition; the unit cannot be checked." (Kept out of
// line, as the prompts are: a text the compiler builds from immediates
// leaves fragments such as "This pac" in the program for lintian to read.)
const char* NoEditionWarning();

}  // namespace corvantide
