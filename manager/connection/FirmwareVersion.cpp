// SPDX-License-Identifier: GPL-3.0-or-later
#include "manager/connection/FirmwareVersion.h"

#include "manager/wire/UnitEdition.h"

namespace corvantide {

// Only for these two editions, and only when a second digit exists and lies in 6 to 9, that digit
// is lowered by six: 1702 becomes 1102.
juce::String formatFirmwareVersion(int version, int edition) {
  if (version == kUnknownFirmwareVersion) return "x.xxx";
  juce::String digits(version);
  if ((edition == kGrandeEdition || edition == kWandererEdition) && digits.length() > 1 && digits[1] >= '6' &&
      digits[1] <= '9')
    digits = digits.substring(0, 1) +
             juce::String::charToString(static_cast<juce::juce_wchar>(digits[1] - 6)) + digits.substring(2);
  // A first digit, a point, then the rest: 1102 reads "1.102", and a one-digit version such as 5
  // reads "5.".
  return digits.substring(0, 1) + "." + digits.substring(1);
}

}  // namespace corvantide
