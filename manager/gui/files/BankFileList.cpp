// SPDX-License-Identifier: GPL-3.0-or-later
#include "manager/gui/files/BankFileList.h"

namespace corvantide {
namespace {

// Every mode selects files only. Save mode and single open mode leave the name box editable.
int flagsOf(BankFileList::Mode mode) {
  using FB = juce::FileBrowserComponent;
  switch (mode) {
    case BankFileList::Mode::Save:
      return FB::saveMode | FB::canSelectFiles;
    case BankFileList::Mode::Open:
      return FB::openMode | FB::canSelectFiles;
    case BankFileList::Mode::OpenMultiple:
      // The names of several files do not fit one editable box.
      return FB::openMode | FB::canSelectFiles | FB::canSelectMultipleItems | FB::filenameBoxIsReadOnly;
  }
  // Reached only for a Mode value outside the three listed above.
  return FB::openMode | FB::canSelectFiles;
}

}  // namespace

BankFileList::BankFileList(Mode mode, const juce::File& folder, const juce::String& mask,
                           const juce::String& filterDescription, const juce::String& filenameLabel)
    : juce::FileBrowserComponent(flagsOf(mode), folder, nullptr, nullptr),
      mode_(mode),
      filter_(mask, "*", filterDescription) {
  // The browser keeps a pointer to the filter, so the filter is a member and lives as long as the
  // list.
  setFileFilter(&filter_);
  setFilenameBoxLabel(filenameLabel);
}

juce::Array<juce::File> BankFileList::chosenFiles() const {
  juce::Array<juce::File> files;
  if (mode_ == Mode::OpenMultiple) {
    // Selected entries that are File() are skipped.
    for (int i = 0; i < getNumSelectedFiles(); ++i)
      if (getSelectedFile(i) != juce::File()) files.add(getSelectedFile(i));
    return files;
  }
  const auto* box = filenameBox();
  // A blank or whitespace-only name box gives no file. Otherwise getSelectedFile(0) gives the file
  // the box names.
  if (box != nullptr && box->getText().trim().isNotEmpty()) files.add(getSelectedFile(0));
  return files;
}

juce::TextEditor* BankFileList::filenameBox() const {
  // The first TextEditor child found is taken as the name box, and null is returned if there is
  // none.
  for (auto* child : getChildren())
    if (auto* editor = dynamic_cast<juce::TextEditor*>(child)) return editor;
  return nullptr;
}

}  // namespace corvantide
