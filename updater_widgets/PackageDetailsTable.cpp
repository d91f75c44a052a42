// SPDX-License-Identifier: GPL-3.0-or-later
#include "updater_widgets/PackageDetailsTable.h"

#include "files/PathForDisplay.h"

namespace corvantide {
namespace {

// Column starts, as parts of the width: number, name, version, size, chip.
constexpr float kColumns[] = {0.0f, 0.05f, 0.29f, 0.49f, 0.66f, 1.0f};

// Decodes the bytes that DisplayText returns as UTF-8 for JUCE.
juce::String Shown(const std::string& bytes) {
  return juce::String::fromUTF8(DisplayText(bytes).c_str());
}

}  // namespace

// Keeps the width and sets the height to the rows needed for the new details.
void PackageDetailsTable::setDetails(PackageDetails details) {
  details_ = std::move(details);
  setSize(getWidth(), rowCount() * rowHeight());
  repaint();
}

// For example, a 15-pixel font gives 15 × 1.2 = 18 pixels per row. The result is rounded up.
int PackageDetailsTable::rowHeight() const {
  return static_cast<int>(std::ceil(look_.font.getHeight() * 1.2f));
}

// For example, three components, one of them passed over, give 2 + 1 + 1 + 2 = 6 rows.
int PackageDetailsTable::rowCount() const {
  int rows = 2;  // the edition and the total
  for (const ComponentDetails& component : details_.components) rows += component.passedOver.empty() ? 1 : 2;
  return rows;
}

void PackageDetailsTable::paint(juce::Graphics& g) {
  g.setFont(look_.font);
  const int h = rowHeight();
  const float width = static_cast<float>(getWidth());
  int y = 0;
  // Draws one full line starting at the fraction from of the width, then moves y down one row.
  const auto line = [&](const juce::String& text, juce::Colour colour, float from) {
    g.setColour(colour);
    const int x = static_cast<int>(width * from);
    g.drawText(text, x, y, getWidth() - x, h, juce::Justification::centredLeft, true);
    y += h;
  };
  line("Edition: " + Shown(details_.edition), look_.text, 0.0f);
  const size_t count = details_.components.size();
  for (size_t i = 0; i < count; ++i) {
    const ComponentDetails& component = details_.components[i];
    // One cell per column in kColumns order. Components are numbered from 1.
    const juce::String cells[] = {
        juce::String(i + 1) + ".", Shown(component.name),
        component.version.empty() ? juce::String("no version") : Shown(component.version),
        juce::String(ByteCount(component.size)), juce::String(component.chip)};
    g.setColour(look_.text);
    // Each cell ends 6 pixels before the next column starts. At a width of 400, the name column
    // runs from x=20 to x=110.
    for (size_t c = 0; c < 5; ++c) {
      const int x = static_cast<int>(width * kColumns[c]);
      const int right = static_cast<int>(width * kColumns[c + 1]) - 6;
      g.drawText(cells[c], x, y, right - x, h, juce::Justification::centredLeft, true);
    }
    y += h;
    // The passed-over note gets its own row, starting at the name column.
    if (!component.passedOver.empty())
      line(juce::String(component.passedOver), look_.passedOver, kColumns[1]);
  }
  line("In all: " + juce::String(ByteCount(details_.totalBytes)), look_.text, 0.0f);
}

}  // namespace corvantide
