// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The main window's one-line status message: every link error, retry notice
// and refusal of an editing command is shown there, and on the command line
// it is a line on the error stream. One type for every part that reports
// there; user texts are juce::Strings throughout the manager.
//
// A status line is called on the message thread. ManagerConnection's
// showStatusMessage takes a text from any thread and posts it there.
#include <juce_core/juce_core.h>

#include <functional>

namespace corvantide {

using StatusLine = std::function<void(const juce::String& text)>;

}  // namespace corvantide
