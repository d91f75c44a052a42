// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What a chosen package holds, as both update windows show it before it is
// written: the edition line, one row per component (number, name, version,
// size, receiving chip) with a second row saying when the unit's controller
// variant has it passed over, and the total. Its height follows its rows;
// a window puts it in a viewport when its room is smaller.
#include <juce_gui_basics/juce_gui_basics.h>

#include "engine/PackageDetails.h"

namespace corvantide {

struct PackageDetailsLook {
  juce::Font font;
  juce::Colour text;
  juce::Colour passedOver;  // the rows that say when a component is passed over
};

class PackageDetailsTable final : public juce::Component {
 public:
  explicit PackageDetailsTable(PackageDetailsLook look) : look_(std::move(look)) {}

  // Sets the height to fit the rows at the current width.
  void setDetails(PackageDetails details);
  const PackageDetails& details() const { return details_; }
  int rowHeight() const;
  int rowCount() const;

  void paint(juce::Graphics& g) override;

 private:
  PackageDetailsLook look_;
  PackageDetails details_;
};

}  // namespace corvantide
