// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What a write of a bank file is for: a one-line description the user reads in
// the bank's history ("rename slot 2 to Warm Pad"), and the change it belongs
// to. One change may write its file several times (a pull writes as the slots
// arrive); the history keeps the file as it was before the first of them.

#include <cstdint>
#include <string>

namespace corvantide {

struct ChangeNote {
  std::string description;
  uint64_t id = 0;  // 0: a change of its own
};

// A note for a new change, with an id no other change of any process shares.
ChangeNote newChange(std::string description);

}  // namespace corvantide
