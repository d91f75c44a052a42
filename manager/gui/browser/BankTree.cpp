// SPDX-License-Identifier: GPL-3.0-or-later
#include "manager/gui/browser/BankTree.h"

namespace corvantide {
namespace {

// Deeper folders are not listed: no bank root nests this far.
constexpr int kMaxDepth = 12;

// One level only, without following links. The sort orders the files by their full paths, which
// within one folder is by name.
juce::Array<juce::File> sortedChildren(const juce::File& folder, int type, const juce::String& mask) {
  auto children = folder.findChildFiles(type, false, mask, juce::File::FollowSymlinks::no);
  children.sort();
  return children;
}

BankTreeFolder listFolder(const juce::File& folder, const juce::String& mask, const juce::File& current,
                          int depth) {
  BankTreeFolder tree;
  tree.name = folder.getFileName();
  // isAChildOf holds for any ancestor, so every folder on the way down to the current file is
  // ticked, the root included.
  tree.ticked = current.isAChildOf(folder);
  // At the depth limit the folder's subfolders are dropped, but its own files are still listed.
  if (depth < kMaxDepth) {
    for (const auto& sub : sortedChildren(folder, juce::File::findDirectories, "*")) {
      // A linked folder is neither entered nor listed.
      if (sub.isSymbolicLink()) continue;
      tree.folders.push_back(listFolder(sub, mask, current, depth + 1));
    }
  }
  tree.files = sortedChildren(folder, juce::File::findFiles, mask);
  return tree;
}

}  // namespace

BankTreeFolder listBankTree(const juce::File& root, const juce::String& mask, const juce::File& current) {
  return listFolder(root, mask, current, 0);
}

// Searches depth first through every level, comparing files by path.
bool treeHoldsFile(const BankTreeFolder& tree, const juce::File& file) {
  if (tree.files.contains(file)) return true;
  for (const auto& sub : tree.folders)
    if (treeHoldsFile(sub, file)) return true;
  return false;
}

}  // namespace corvantide
