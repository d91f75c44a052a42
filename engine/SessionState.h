// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the session protocol remembers between sessions and components. One
// process-wide instance, shared without locks: only one session runs at a time.
#include <cstdint>

namespace corvantide {

struct SessionState {
  uint32_t sequenceCounter = 0;  // the sequence number the next request takes
  int checksumRetries = 5;       // resends left after a "Checksum error." reply
  bool subBoardIsGd32 = false;   // controller variants learned by probes
  bool keyboardIsGd32 = false;
  bool unitWithoutIdentity = false;  // while set, every probe clears the two flags above
  bool packageHasStm32Code = false;
  bool packageHasGd32Code = false;
  bool packageHasStm32F030 = false;
  bool packageHasGd32F330 = false;

  static SessionState& instance();

  // Back to the state of a fresh process (tests start from here).
  void reset() { *this = SessionState{}; }
};

}  // namespace corvantide
