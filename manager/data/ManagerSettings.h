// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The manager's settings file and its folders.
//
// The file is seven text lines, each ended by CR LF, padded after the last
// line with tabs to at least 530 characters and ended by a zero byte:
//   1 window scale choice (0..9)
//   2 single bank file of the browser with side flag 1
//   3 single bank file of the browser with side flag 0
//   4 multi bank file of the browser with side flag 1
//   5 multi bank file of the browser with side flag 0
//   6 last import folder
//   7 last MIDI device
// A value that does not hold when read (a scale out of range, a file or
// folder that is gone) keeps its default, as do lines missing at the end.
#include <juce_core/juce_core.h>

#include <array>

namespace corvantide {

inline constexpr int kAutomaticScale = -1;
inline constexpr int kSettingsMinimumLength = 530;
// Far more than seven paths need; a larger file is not ours.
inline constexpr int64_t kSettingsReadLimit = 64 * 1024;

struct ManagerSettings {
  int scaleChoice = kAutomaticScale;           // 0..9, or automatic
  std::array<juce::String, 2> singleBankFile;  // by side flag
  std::array<juce::String, 2> multiBankFile;   // by side flag
  juce::String importFolder;
  juce::String midiDevice;

  bool operator==(const ManagerSettings&) const = default;
};

// The file's bytes, zero byte included.
juce::MemoryBlock settingsFileBytes(const ManagerSettings& settings);
// The values the bytes hold that still hold on this computer.
ManagerSettings parseSettings(const void* data, size_t size);

// A missing, oversized or unreadable file gives the defaults.
ManagerSettings readSettingsFile(const juce::File& file);
// Rewrites the file whole (through a temporary file beside it), creating
// its folder; false when it could not be written.
bool writeSettingsFile(const juce::File& file, const ManagerSettings& settings);

// Where the manager keeps its files, under the user's documents and
// application-data folders.
struct ManagerFolders {
  juce::File bankRoot;  // the folder tree the browsers list
  juce::File packs;     // imported banks
  juce::File user;      // the user's own banks
  juce::File backup;    // backup files
  juce::File settingsFile;

  static ManagerFolders under(const juce::File& documents, const juce::File& applicationData);
  // The current user's folders, as the system names them.
  static ManagerFolders forCurrentUser();

  // Creates the four folders that do not exist; false when one could not be.
  bool createFolders() const;
};

}  // namespace corvantide
