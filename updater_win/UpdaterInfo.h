#pragma once
// The Windows updater's name, version and window message.
namespace corvantide {

inline constexpr const char* kApplicationName = "Corvantide Updater";
inline constexpr const char* kUpdaterVersion = "2.1.0";

// Posted to the update window when a run ends: wParam 0 finished, 1 an error
// (its text is in LastError).
inline constexpr int WM_UPDATE_RESULT = 3144;

}  // namespace corvantide
