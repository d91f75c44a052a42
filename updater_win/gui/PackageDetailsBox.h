// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// "Details...": what the chosen package holds, in a box of the window's
// look (the background picture, white text, "OK"), since the window's own
// size is fixed. The package's file name heads the table; a long table
// scrolls inside a box of a normal size.
#include <juce_gui_basics/juce_gui_basics.h>

#include "updater_widgets/BoxWindow.h"
#include "updater_widgets/DarkButton.h"
#include "updater_widgets/PackageDetailsTable.h"

namespace corvantide {

class PackageDetailsBox final : public BoxContent {
 public:
  PackageDetailsBox(const std::string& path, PackageDetails details);

  int cancelAnswer() const override { return 0; }
  juce::Component* defaultButton() override { return &ok_; }
  void paint(juce::Graphics& g) override;
  void resized() override;

  const juce::String& heading() const { return heading_; }
  PackageDetailsTable& table() { return table_; }
  juce::Viewport& viewport() { return viewport_; }
  DarkButton& okButton() { return ok_; }

 private:
  juce::String heading_;
  PackageDetailsTable table_;
  juce::Viewport viewport_;
  DarkButton ok_;
};

}  // namespace corvantide
