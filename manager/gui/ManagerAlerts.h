// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The manager's message boxes and questions: JUCE alert windows drawn with
// the alert look, modal, asked asynchronously (the answer comes through a
// callback on the message thread), deleted when answered.
#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace corvantide {

// An alert window with the look, centred on the owner (or the screen).
std::unique_ptr<juce::AlertWindow> makeAlert(const juce::String& title, const juce::String& message,
                                             juce::MessageBoxIconType icon, juce::LookAndFeel& look,
                                             juce::Component* owner);

// Shows it modally; `answered` gets the result of the button pressed (0 when
// Escape closed it). The window deletes itself after the answer.
void runAlert(std::unique_ptr<juce::AlertWindow> alert, std::function<void(int result)> answered);

// A message with one "OK" button, which Return and Escape press as well.
void showMessageBox(const juce::String& title, const juce::String& message, juce::LookAndFeel& look,
                    juce::Component* owner);

}  // namespace corvantide
