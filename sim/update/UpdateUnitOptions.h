// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// How a simulated unit in update mode is built: its edition, protocol version,
// controller variants and fault knobs, and the option text that selects them
// ("FS:proto=2,sub=gd32,drop=3").
#include <cstdint>
#include <string>
#include <string_view>

namespace corvantide::sim {

enum class ControllerVariant { Stm32, Gd32 };

struct UpdateUnitOptions {
  int edition = 1;          // 1 FS, 2 CP, 3 WD, 4 GR; 0: the unit gives no identity tag
  int protocolVersion = 2;  // 1 or 2
  ControllerVariant subBoard = ControllerVariant::Stm32;
  ControllerVariant keyboard = ControllerVariant::Stm32;

  // Fault knobs. Counts are used up as the faults happen, so a test or a user
  // can arm one for the next few exchanges only.
  int dropReplies = 0;           // the next N replies are lost
  int corruptReplies = 0;        // the next N replies arrive with damaged bytes
  int checksumErrors = 0;        // the next N data packets get "Checksum error."
  int64_t flashFailOffset = -1;  // component offset whose flash write fails once; -1 none
  int wrongStarts = 0;           // the next N start replies echo another address
  int wrongTotals = 0;           // the next N total replies carry another checksum
  int unplugAfter = -1;          // the unit goes away after N requests (0: it is never there); -1 never
  int slowMs = 0;                // every request takes this many milliseconds, as a flash write does
};

// Parses "EDITION[:key[=value],...]", where EDITION is FS, CP, WD, GR or none.
// On failure returns false, leaves options as they were and says why in error.
bool ParseUpdateUnitOptions(std::string_view text, UpdateUnitOptions& options, std::string& error);

}  // namespace corvantide::sim
