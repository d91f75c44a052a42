// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The bank files under the bank root as the location selector's popup shows
// them: each folder's subfolders first (sorted, each a submenu, ticked when
// the current bank file lies inside it), then the folder's bank files of the
// browser's mode (sorted by name). Links to folders are not followed, so a
// loop of links cannot make the tree endless.
#include <juce_core/juce_core.h>

#include <vector>

namespace corvantide {

struct BankTreeFolder {
  juce::String name;
  bool ticked = false;
  std::vector<BankTreeFolder> folders;
  juce::Array<juce::File> files;
};

// `mask` is "*.corva" or "*.corvamulti".
BankTreeFolder listBankTree(const juce::File& root, const juce::String& mask, const juce::File& current);

bool treeHoldsFile(const BankTreeFolder& tree, const juce::File& file);

}  // namespace corvantide
