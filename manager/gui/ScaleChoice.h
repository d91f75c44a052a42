// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The window's sizes: the whole window is laid out in a design space of
// 1440 x 900 and scaled by JUCE's global scale factor, chosen from ten
// entries, 60 % to 150 % in steps of 10 (ids 1 to 10).
#include <juce_core/juce_core.h>

namespace corvantide::ScaleChoice {

inline constexpr int kDesignWidth = 1440;
inline constexpr int kDesignHeight = 900;
inline constexpr int kEntries = 10;
// Entries from here on (90 % and more) draw the large icons.
inline constexpr int kFirstLargeIconEntry = 3;

// 0.6 + 0.1 * index, for the entry index 0..9.
float scaleOf(int index);
// The same in whole tenths: 6 to 15.
inline int tenthsOf(int index) {
  return 6 + index;
}
// "60%" ... "150%".
juce::String textOf(int index);
inline int idOf(int index) {
  return index + 1;
}
inline int indexOf(int id) {
  return id - 1;
}
inline bool isEntry(int index) {
  return index >= 0 && index < kEntries;
}
inline bool usesLargeIcons(int index) {
  return index >= kFirstLargeIconEntry;
}

// The entry id (1..10) for a first start, from the main display's usable
// area (without the task bar) in pixels: the smaller of width / 1440 and
// height / 900, at least 0.6, with 0.2 added below 0.8, counted in steps of
// 0.1 from 0.6.
int automaticId(int usableWidth, int usableHeight);

}  // namespace corvantide::ScaleChoice
