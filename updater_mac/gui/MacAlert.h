// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// An alert of the macOS-style window: its style's icon, the message in bold,
// the informative text below it, and the buttons from the right in the order
// given (one "OK" when none is given). The answer is the index of the button
// chosen. Escape and the close box choose the first; Return presses the
// focused button, at first the first one given, the rightmost: "OK", or
// "Exit" in a question, so that a stray Return goes on with nothing.
#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>
#include <vector>

#include "updater_mac/MacUpdateView.h"
#include "updater_widgets/BoxWindow.h"
#include "updater_widgets/DarkButton.h"

namespace corvantide {

class MacAlert final : public BoxContent {
 public:
  explicit MacAlert(const AlertRequest& request);

  int cancelAnswer() const override { return 0; }
  juce::Component* defaultButton() override { return buttons_.front().get(); }
  void paint(juce::Graphics& g) override;
  void resized() override;

  const AlertRequest& request() const { return request_; }
  // In the order given: the first is the rightmost.
  DarkButton& button(size_t index) { return *buttons_[index]; }
  size_t buttonCount() const { return buttons_.size(); }

 private:
  AlertRequest request_;
  // Its texts as shown: bytes that are no UTF-8 (a path's) as replacement
  // characters.
  juce::String message_, informative_;
  std::vector<std::unique_ptr<DarkButton>> buttons_;
};

}  // namespace corvantide
