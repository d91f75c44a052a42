// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The Windows updater's name and window message (its version is the
// project's: ProjectVersion).
namespace corvantide {

inline constexpr const char* kApplicationName = "Corvantide Updater";

// Posted to the update window when a run ends: wParam 0 finished, 1 an error
// (its text is in LastError).
inline constexpr int WM_UPDATE_RESULT = 3144;

}  // namespace corvantide
