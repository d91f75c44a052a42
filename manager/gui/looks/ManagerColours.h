// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The manager's palette, shared by its looks and its pictures drawn in code.
// Colours that the manager's texts name exactly (the status line, the
// dialogs' backgrounds, the progress bar) are kept with the part they belong
// to; these are the rest.
#include <cstdint>

namespace corvantide::ManagerColours {

inline constexpr uint32_t kWindow = 0xFF17181B;     // the main window behind everything
inline constexpr uint32_t kToolBar = 0xFF222428;    // the band of the tool bar
inline constexpr uint32_t kPanel = 0xFF26282C;      // boxes, fields, buttons at rest
inline constexpr uint32_t kOutline = 0xFF45484E;    // frames and separators
inline constexpr uint32_t kText = 0xFFE8E8E6;       // texts and icons
inline constexpr uint32_t kDimText = 0xFF9A9EA5;    // captions and labels
inline constexpr uint32_t kAccent = 0xFFFF5000;     // focus, selection, highlights
inline constexpr uint32_t kMenu = 0xFF545759;       // pop-up menus
inline constexpr uint32_t kConnected = 0xFF3DDC84;  // the connection panel's lamp
inline constexpr uint32_t kDisconnected = 0xFF6B6F76;

}  // namespace corvantide::ManagerColours
