// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Builds the response object that a received payload stands for.
#include <cstdint>
#include <memory>

#include "manager/protocol/CommMessage.h"

namespace corvantide {

struct ParsedResponse {
  std::unique_ptr<CommMessage> message;  // null when the code posts nothing
  bool badEdition = false;               // hardware version with an edition outside 1..4
};

// code: an odd command code; args: the bytes after the code.
ParsedResponse ParseResponse(int code, const uint8_t* args, int argLength);

}  // namespace corvantide
