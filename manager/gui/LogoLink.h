// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The logo in the tool bar's left corner (x 30-153, y 15-84 of the design
// space): the maker's emblem and name. A click, or Space or Return while it
// has the keyboard focus, opens the maker's web site in the system's
// browser; hovering names the site.
#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace corvantide {

class LogoLink : public juce::Button {
 public:
  // A placeholder address: the reserved .example domain reaches nobody.
  static constexpr const char* kSiteAddress = "https://www.corvantide.example/";
  static constexpr const char* kTooltip = "Corvantide - Visit www.corvantide.example in your web browser.";

  // Opens the address; the system's browser by default.
  using OpenUrl = std::function<void(const juce::URL&)>;
  explicit LogoLink(OpenUrl openUrl = {});

  void paintButton(juce::Graphics& g, bool highlighted, bool down) override;

 private:
  void clicked() override;

  OpenUrl openUrl_;
};

}  // namespace corvantide
