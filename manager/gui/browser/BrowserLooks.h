// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// How the patch browsers look: sizes in the design space and ARGB colours.
#include <cstdint>

#include "manager/gui/looks/ManagerColours.h"

namespace corvantide::browserlooks {

inline constexpr int kBrowserWidth = 672;
inline constexpr int kBrowserHeight = 676;
inline constexpr int kSelectorWidth = 656;
inline constexpr int kSelectorHeight = 28;
inline constexpr int kGridY = 47;
inline constexpr int kGridHeight = 629;

inline constexpr uint32_t kGridBackground = 0xFF000000;
inline constexpr uint32_t kBadgeText = 0xFFD3D3D3;
inline constexpr uint32_t kBadgeFill = 0xFF1B1C1F;
inline constexpr uint32_t kCellFill = 0xFF3A3D43;
inline constexpr uint32_t kEmptyCellFill = ManagerColours::kPanel;
inline constexpr uint32_t kSelectedCellFill = ManagerColours::kAccent;
inline constexpr uint32_t kCellText = 0xFFFFFFFF;
inline constexpr uint32_t kSelectedCellText = 0xFF000000;
inline constexpr float kCellFontHeight = 14.0f;
inline constexpr float kBadgeFontShare = 0.4f;  // of the row height
inline constexpr uint32_t kDropFrame = 0xFFFF0000;
inline constexpr uint32_t kDropLine = 0xFF008000;
// Over a filled cell that a drop would replace.
inline constexpr uint32_t kDropReplaceFill = 0x80FF0000;
inline constexpr int kDropThickness = 3;
// The notice over the grid of a bank that cannot be read.
inline constexpr uint32_t kUnreadableFill = 0xE0400000;
inline constexpr uint32_t kUnreadableFrame = 0xFFFF4040;
inline constexpr uint32_t kUnreadableText = 0xFFFFFFFF;
inline constexpr float kUnreadableFontHeight = 16.0f;

inline constexpr uint32_t kSelectorBackground = ManagerColours::kPanel;
inline constexpr uint32_t kSelectorOutline = ManagerColours::kOutline;
inline constexpr uint32_t kPathText = 0xFFFFFFFF;
inline constexpr uint32_t kSwitchActive = ManagerColours::kAccent;
inline constexpr uint32_t kSwitchIdle = ManagerColours::kDimText;
inline constexpr uint32_t kRevealText = 0xFF000000;

}  // namespace corvantide::browserlooks
