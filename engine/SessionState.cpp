#include "engine/SessionState.h"

namespace corvantide {

SessionState& SessionState::instance() {
  static SessionState state;
  return state;
}

}  // namespace corvantide
