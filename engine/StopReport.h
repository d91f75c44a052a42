// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What a window and the terminal say when a run ends without the finished
// box and without an error that ended it: that the update stopped, where,
// and the last thing the unit or the link said. A controller passed over
// because the package lacks the code for its chip variant is named.
#include <string>
#include <string_view>

#include "package/ComponentTable.h"

namespace corvantide {

// The last thing said, for the closing line: without its time stamp and
// trailing line breaks.
std::string SaidText(std::string_view report, bool stamped);

// The controller's name as the note and the closing line use it:
// "Sub board" or "Keyboard".
std::string_view ControllerName(int targetId);

// "Update stopped without an error message at component 2/3 (stm32 code)...".
// index counts from 0; a negative index means the check of the unit before
// the run.
std::string StoppedText(int index, int count, std::string_view component, int targetId, bool passedOver,
                        std::string_view lastSaid);

}  // namespace corvantide
