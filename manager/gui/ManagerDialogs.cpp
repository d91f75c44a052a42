// SPDX-License-Identifier: GPL-3.0-or-later
#include "manager/gui/ManagerDialogs.h"

#include "manager/gui/ManagerAlerts.h"

namespace corvantide {

// The three dialog objects share the owner and the look. The two callbacks are moved into the
// transfer dialog and the backup dialogs respectively.
JuceManagerDialogs::JuceManagerDialogs(juce::Component& owner, juce::LookAndFeel& look,
                                       std::function<void()> cancelPressed, StatusLine showStatusMessage)
    : owner_(owner),
      look_(look),
      deviceChooser_(owner, look),
      transfer_(owner, look, std::move(cancelPressed)),
      backup_(owner, look, std::move(showStatusMessage)) {}

void JuceManagerDialogs::showMessageBox(const juce::String& message) {
  // The call is qualified because, inside this class, the unqualified name would find this
  // one-argument member. The free function is given an empty title.
  corvantide::showMessageBox({}, message, look_, &owner_);
}

void JuceManagerDialogs::askYesNo(const juce::String& message, std::function<void(bool yes)> answered) {
  auto alert = makeAlert({}, message, juce::MessageBoxIconType::QuestionIcon, look_, &owner_);
  // Yes returns 1 and No returns 0, and `answered` gets result == 1, so any other result counts as
  // no. `answered` is called unchecked, so it must not be empty.
  alert->addButton("Yes", 1, juce::KeyPress(juce::KeyPress::returnKey));
  alert->addButton("No", 0, juce::KeyPress(juce::KeyPress::escapeKey));
  runAlert(std::move(alert), [answered = std::move(answered)](int result) { answered(result == 1); });
}

}  // namespace corvantide
