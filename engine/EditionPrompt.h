#pragma once
// The question both updater windows ask when the unit answered the
// identification without naming its edition.
namespace corvantide {

// "Please make sure the connected unit is Corvantide Fullsize." and its
// siblings for editions 1..4; "... is correct." for any other number.
const char* EditionPrompt(int edition);

}  // namespace corvantide
