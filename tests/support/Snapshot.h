// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Headless window tests: a component painted into an image, and questions
// about its pixels.
#include <juce_gui_basics/juce_gui_basics.h>

#include <cstdlib>
#include <string>

namespace corvantide::testkit {

// No screen: JUCE takes display :0 when DISPLAY is empty, and another
// program's screen may be there. Set before main, before JUCE starts.
inline const bool kHeadless = ::setenv("DISPLAY", ":headless", 1) == 0;

// The component as it draws itself, at one pixel per unit.
inline juce::Image Snapshot(juce::Component& component) {
  return component.createComponentSnapshot(component.getLocalBounds(), true, 1.0f);
}

// The area of a child in its parent's snapshot.
inline juce::Rectangle<int> AreaOf(const juce::Component& child, const juce::Component& parent) {
  return parent.getLocalArea(&child, child.getLocalBounds());
}

inline bool Near(juce::Colour a, juce::Colour b, int tolerance = 6) {
  return std::abs(a.getRed() - b.getRed()) <= tolerance &&
         std::abs(a.getGreen() - b.getGreen()) <= tolerance &&
         std::abs(a.getBlue() - b.getBlue()) <= tolerance;
}

// How many pixels of the area have the colour (within the tolerance): text
// in a colour leaves some, an area filled with it all.
inline int PixelsOf(const juce::Image& image, juce::Rectangle<int> area, juce::Colour colour,
                    int tolerance = 6) {
  int count = 0;
  area = area.getIntersection(image.getBounds());
  for (int y = area.getY(); y < area.getBottom(); ++y) {
    for (int x = area.getX(); x < area.getRight(); ++x)
      count += Near(image.getPixelAt(x, y), colour, tolerance);
  }
  return count;
}

// Keeps the picture for a person to look at, in the build's screenshots folder.
inline void KeepPicture(const juce::Image& image, const std::string& name) {
#ifdef CORVANTIDE_SCREENSHOTS
  const juce::File file = juce::File(CORVANTIDE_SCREENSHOTS).getChildFile(name);
  file.getParentDirectory().createDirectory();
  file.deleteFile();
  juce::FileOutputStream out(file);
  juce::PNGImageFormat().writeImageToStream(image, out);
#else
  (void)image;
  (void)name;
#endif
}

}  // namespace corvantide::testkit

namespace corvantide::testkit {

// Runs JUCE's message loop until done() holds or the time is up; the
// windows' boxes, clicks and the worker's posted calls arrive through it.
template <class Done>
bool RunUntil(Done done, int timeoutMs = 10000) {
  const juce::uint32 end = juce::Time::getMillisecondCounter() + static_cast<juce::uint32>(timeoutMs);
  while (!done()) {
    if (juce::Time::getMillisecondCounter() > end) return false;
    juce::MessageManager::getInstance()->runDispatchLoopUntil(5);
  }
  return true;
}

}  // namespace corvantide::testkit
