// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/EditionPrompt.h"

#include "package/Edition.h"

namespace corvantide {

// Every text returned is a string literal, so the pointer stays valid for the whole run and must
// not be freed; any number without a case of its own gets the generic "is correct." question.
const char* EditionPrompt(int edition) {
  switch (edition) {
    case kEditionFullsize:
      return "Please make sure the connected unit is Corvantide Fullsize.";
    case kEditionCompact:
      return "Please make sure the connected unit is Corvantide Compact.";
    case kEditionWanderer:
      return "Please make sure the connected unit is Corvantide Wanderer.";
    case kEditionGrande:
      return "Please make sure the connected unit is Corvantide Grande.";
    default:
      return "Please make sure the connected unit is correct.";
  }
}

// Also returns a literal, so callers can keep the pointer.
const char* NoEditionWarning() {
  return "This package names no edition; the unit cannot be checked.";
}

}  // namespace corvantide
