// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/SessionState.h"

namespace corvantide {

SessionState& SessionState::instance() {
  static SessionState state;
  return state;
}

}  // namespace corvantide
