// SPDX-License-Identifier: GPL-3.0-or-later
#include "manager/gui/VersionDisplay.h"

#include "manager/gui/looks/ManagerColours.h"
#include "manager/gui/looks/SharedFont.h"
#include "program/ProgramOptions.h"

namespace corvantide {
namespace {

using namespace ManagerColours;

void drawPair(juce::Graphics& g, juce::Rectangle<float> area, const juce::String& label,
              const juce::String& value) {
  const auto labelArea = area.removeFromTop(area.getHeight() * 0.4f);
  g.setColour(juce::Colour(kDimText));
  g.setFont(SharedFont::font(labelArea.getHeight() * 0.78f, true));
  // The label sits on the strip's bottom edge, close to its value.
  g.drawText(label, labelArea, juce::Justification::bottomLeft, false);
  g.setColour(juce::Colour(kText));
  g.setFont(SharedFont::font(area.getHeight() * 0.82f, true));
  g.drawText(value, area, juce::Justification::centredLeft, false);
}

}  // namespace

VersionDisplay::VersionDisplay() {
  // Clicks pass through this display and its children to whatever lies below.
  setInterceptsMouseClicks(false, false);
}

void VersionDisplay::setFirmwareVersion(const juce::String& text) {
  // An unchanged version text causes no repaint.
  if (firmware_ == text) return;
  firmware_ = text;
  repaint();
}

void VersionDisplay::paint(juce::Graphics& g) {
  auto area = getLocalBounds().toFloat().reduced(2.0f, 3.0f);
  g.setColour(juce::Colour(kAccent));
  // A 2-pixel accent bar on the left, then an 8-pixel gap before the texts.
  g.fillRect(area.removeFromLeft(2.0f));
  area.removeFromLeft(8.0f);
  const float half = area.getHeight() / 2;
  // The manager's version takes the upper half and the firmware the lower; an empty firmware text
  // leaves only the "FIRMWARE" label.
  drawPair(g, area.removeFromTop(half), "MANAGER", juce::String(std::string(ProjectVersion())));
  drawPair(g, area, "FIRMWARE", firmware_);
}

}  // namespace corvantide
