// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The patch browsers' status-line texts and tooltips, exactly as the user
// sees them. The editing operations' own refusals are in manager/data/EditMessages.h.

namespace corvantide::browsertexts {

inline constexpr const char* kSelectInOneBrowser = "Please select in one browser";
inline constexpr const char* kSelectPatches = "Please select one or more patches.";
inline constexpr const char* kCutFromUnit = "Cut patch from Corvantide not supported.";
inline constexpr const char* kFactoryData = "The factory data can not be modified.";
inline constexpr const char* kSelectSlotToPaste = "Please select a slot to paste.";
inline constexpr const char* kDeleteFromUnit = "Delete patch from Corvantide not supported.";
inline constexpr const char* kSelectSlotsToDelete = "Please select a slot or slots to be deleted.";
inline constexpr const char* kNoPatchSelected = "Error:No patch selected.";
inline constexpr const char* kMoreThanOneSelected =
    "More than one patch selected. Please select one and try again.";
// A browser switched to the unit while none is connected.
inline constexpr const char* kConnectFirst = "Please connnect to Corvantide first.";

inline constexpr const char* kRenameTitle = "Rename Patch";

inline constexpr const char* kSwitchTooltip = "Computer/Corvantide Selector - Select the source to browse.";
inline constexpr const char* kLocationTooltip = "Location Path - Select the bank to browse.";
inline constexpr const char* kRevealText = "REVEAL";
inline constexpr const char* kHistoryItem = "History...";
inline constexpr const char* kHistoryTitle = "Versions of this bank (choose one to restore it)";
inline constexpr const char* kNoHistory = "No earlier versions kept";
inline constexpr const char* kRevealTooltip = "Reveal - Open the folder in Explorer/Finder.";

// The component name of every grid, which tells a drop from the other grid.
inline constexpr const char* kGridName = "table";

}  // namespace corvantide::browsertexts
