// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The update engine's only way to tell anyone anything: typed texts handed to
// a function the caller supplies (the update window, a terminal, a test).
#include <functional>
#include <string>

namespace corvantide {

enum MessageType : int {
  MSG_PROGRESS = 1,   // the component's progress in percent, "%.0f"
  MSG_INFO = 2,       // information
  MSG_ERROR = 3,      // an error that ends the component, or a checksum error before a resend
  MSG_TRACE = 4,      // trace line
  MSG_SHOW_NOTE = 5,  // show the controller-mismatch note
  MSG_HIDE_NOTE = 6,  // wait 2 seconds, then hide the controller-mismatch note
};

// Called on the reporting thread with the message type and its text.
using MessageSink = std::function<void(int type, const std::string& text)>;

}  // namespace corvantide
