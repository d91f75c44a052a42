// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The file chooser of both update windows, shown in a box: a folder browser
// with the program's file types to choose from, and Open and Cancel. Open
// takes only an existing file whose path is not longer than the limit; a
// double click or Return on a file opens it.
#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "updater_widgets/BoxWindow.h"
#include "updater_widgets/DarkButton.h"

namespace corvantide {

class PackageChooser final : public BoxContent, private juce::FileBrowserListener {
 public:
  using Filter = std::pair<std::string, std::string>;  // ("Data file(*.dat)", "*.dat")
  // The answers: Open gives kOpen and leaves the path in chosen.
  static constexpr int kOpen = 0;
  static constexpr int kCancel = 1;

  PackageChooser(const juce::String& instructions, std::vector<Filter> filters, size_t maxPath,
                 std::shared_ptr<std::optional<std::string>> chosen, const juce::File& startFolder);
  ~PackageChooser() override;

  int cancelAnswer() const override { return kCancel; }
  juce::Component* defaultButton() override { return &open_; }
  void resized() override;
  void paint(juce::Graphics& g) override;

  juce::FileBrowserComponent& browser() { return *browser_; }
  juce::ComboBox& fileTypes() { return fileTypes_; }
  // Opens the file when it may be opened; false otherwise.
  bool openFile(const juce::File& file);

 private:
  void selectionChanged() override {}
  void fileClicked(const juce::File&, const juce::MouseEvent&) override {}
  void fileDoubleClicked(const juce::File& file) override { openFile(file); }
  void browserRootChanged(const juce::File&) override {}
  void useFilter(int index);

  juce::String instructions_;
  std::vector<Filter> filters_;
  size_t maxPath_;
  std::shared_ptr<std::optional<std::string>> chosen_;
  std::unique_ptr<juce::WildcardFileFilter> filter_;
  std::unique_ptr<juce::FileBrowserComponent> browser_;
  juce::ComboBox fileTypes_;
  DarkButton open_;
  DarkButton cancel_;
};

}  // namespace corvantide
