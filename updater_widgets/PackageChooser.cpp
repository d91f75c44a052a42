// SPDX-License-Identifier: GPL-3.0-or-later
#include "updater_widgets/PackageChooser.h"

namespace corvantide {
namespace {

// Both buttons of the chooser use this look: a bevel frame, a 2-pixel inset and a 16-pixel bold
// caption.
DarkButtonLook ChooserButtonLook() {
  return {DarkButtonLook::Frame::Bevel, 2, juce::Font(16.0f, juce::Font::bold)};
}

}  // namespace

PackageChooser::PackageChooser(const juce::String& instructions, std::vector<Filter> filters, size_t maxPath,
                               std::shared_ptr<std::optional<std::string>> chosen,
                               const juce::File& startFolder)
    : instructions_(instructions),
      filters_(std::move(filters)),
      maxPath_(maxPath),
      chosen_(std::move(chosen)),
      open_("Open", ChooserButtonLook()),
      cancel_("Cancel", ChooserButtonLook()) {
  // JUCE treats item ID 0 as "nothing selected", so each filter's ID is its index plus one.
  // useFilter is given the index, not the ID.
  for (size_t i = 0; i < filters_.size(); ++i) fileTypes_.addItem(filters_[i].first, static_cast<int>(i) + 1);
  fileTypes_.onChange = [this] { useFilter(fileTypes_.getSelectedItemIndex()); };
  addAndMakeVisible(fileTypes_);
  // The list of file types is shown only when there is more than one to choose.
  fileTypes_.setVisible(filters_.size() > 1);
  // With no filters, "*" lets every file through; otherwise the first filter's pattern is used.
  // The browser keeps a raw pointer to this filter, and filter_ is declared before browser_, so
  // the filter outlives the browser.
  filter_ = std::make_unique<juce::WildcardFileFilter>(
      filters_.empty() ? "*" : filters_.front().second.c_str(), "*", "packages");
  browser_ = std::make_unique<juce::FileBrowserComponent>(
      juce::FileBrowserComponent::openMode | juce::FileBrowserComponent::canSelectFiles, startFolder,
      filter_.get(), nullptr);
  browser_->addListener(this);
  addAndMakeVisible(*browser_);
  // No notification here, so useFilter does not rebuild the filter that is already set.
  fileTypes_.setSelectedItemIndex(0, juce::dontSendNotification);

  // The highlighted file is tried first, then the selected one. If openFile refuses both, the
  // click does nothing and the box stays open.
  open_.onClick = [this] {
    for (const juce::File& file : {browser_->getHighlightedFile(), browser_->getSelectedFile(0)}) {
      if (openFile(file)) return;
    }
  };
  cancel_.onClick = [this] { answer(kCancel); };
  open_.setDefault(true);
  addAndMakeVisible(open_);
  addAndMakeVisible(cancel_);
  setSize(640, 460);
}

// Stops browser callbacks into this object, whose members are being destroyed.
PackageChooser::~PackageChooser() {
  browser_->removeListener(this);
}

// The list gives -1 when nothing is selected. That value, and any index past the filters, is
// ignored.
void PackageChooser::useFilter(int index) {
  if (index < 0 || static_cast<size_t>(index) >= filters_.size()) return;
  auto filter = std::make_unique<juce::WildcardFileFilter>(
      filters_[static_cast<size_t>(index)].second.c_str(), "*", "packages");
  // The browser is given the new filter before the old one is destroyed, so the browser never
  // holds a dangling pointer.
  browser_->setFileFilter(filter.get());
  filter_ = std::move(filter);
}

// The limit counts the UTF-8 bytes of the full path. With maxPath 255, a 300-byte path is refused,
// as is a folder or a missing file. The path is stored before answer runs, so whoever receives
// kOpen can read it.
bool PackageChooser::openFile(const juce::File& file) {
  const std::string path = file.getFullPathName().toStdString();
  if (!file.existsAsFile() || path.size() > maxPath_) return false;
  *chosen_ = path;
  answer(kOpen);
  return true;
}

void PackageChooser::paint(juce::Graphics& g) {
  g.fillAll(getLookAndFeel().findColour(juce::ResizableWindow::backgroundColourId));
  g.setColour(juce::Colours::white);
  g.setFont(juce::Font(16.0f));
  g.drawText(instructions_, getLocalBounds().reduced(12, 8).removeFromTop(24),
             juce::Justification::centredLeft);
}

void PackageChooser::resized() {
  juce::Rectangle<int> area = getLocalBounds().reduced(12, 8);
  // Leaves 28 pixels for the 24-pixel instruction line that paint draws, or none when there is no
  // text.
  area.removeFromTop(instructions_.isEmpty() ? 0 : 28);
  juce::Rectangle<int> buttons = area.removeFromBottom(34);
  // At 640 pixels wide the layout works out, right to left, as Cancel at 518..628, Open at
  // 400..510 and the file types at 172..392, each with 8-pixel gaps. The file-type list is 4
  // pixels shorter at top and bottom than the buttons.
  cancel_.setBounds(buttons.removeFromRight(110));
  buttons.removeFromRight(8);
  open_.setBounds(buttons.removeFromRight(110));
  buttons.removeFromRight(8);
  fileTypes_.setBounds(buttons.removeFromRight(220).reduced(0, 4));
  area.removeFromBottom(8);
  browser_->setBounds(area);
}

}  // namespace corvantide
