// SPDX-License-Identifier: GPL-3.0-or-later
#include "manager/gui/files/BankFileListLook.h"

#include "manager/gui/looks/ManagerColours.h"

namespace corvantide {
namespace {

// The path is filled with one colour and outlined in another with a 1-pixel stroke.
std::unique_ptr<juce::Drawable> filledPath(const juce::Path& path, juce::Colour fill, juce::Colour outline) {
  auto drawable = std::make_unique<juce::DrawablePath>();
  drawable->setPath(path);
  drawable->setFill(fill);
  drawable->setStrokeFill(outline);
  drawable->setStrokeType(juce::PathStrokeType(1.0f));
  return drawable;
}

// A folder with a tab, in a 24 x 20 box.
juce::Path folderShape() {
  juce::Path p;
  // The tab runs along the top from x 1 to 9 at y 4 and slopes down to (11, 6). From there the
  // body goes to the right edge at 23 and down to 19.
  p.startNewSubPath(1.0f, 4.0f);
  p.lineTo(9.0f, 4.0f);
  p.lineTo(11.0f, 6.0f);
  p.lineTo(23.0f, 6.0f);
  p.lineTo(23.0f, 19.0f);
  p.lineTo(1.0f, 19.0f);
  p.closeSubPath();
  return p;
}

// A sheet with a folded corner and a row of key-like bars: a bank file.
juce::Path bankShape() {
  juce::Path p;
  p.startNewSubPath(4.0f, 1.0f);
  p.lineTo(15.0f, 1.0f);
  p.lineTo(20.0f, 6.0f);
  p.lineTo(20.0f, 23.0f);
  p.lineTo(4.0f, 23.0f);
  p.closeSubPath();
  // Four key bars, 2 wide and 3 apart, span x 6.5 to 17.5, inside the sheet's edges at 4 and 20.
  for (int i = 0; i < 4; ++i) p.addRectangle(6.5f + 3.0f * static_cast<float>(i), 14.0f, 2.0f, 6.0f);
  // With even-odd filling, the bars inside the sheet become holes, so each shows as a gap outlined
  // in the sheet's stroke.
  p.setUsingNonZeroWinding(false);
  return p;
}

}  // namespace

BankFileListLook::BankFileListLook() {
  using namespace ManagerColours;
  const juce::Colour background(kBackground), panel(kPanel), text(kText), accent(kAccent);
  // This and the following colours come from the manager's palette and cover the window, the path
  // box, the name box, the list, labels, text editors and combo boxes.
  setColour(juce::ResizableWindow::backgroundColourId, background);
  setColour(juce::DocumentWindow::textColourId, text);
  setColour(juce::FileBrowserComponent::currentPathBoxBackgroundColourId, panel);
  setColour(juce::FileBrowserComponent::currentPathBoxTextColourId, text);
  setColour(juce::FileBrowserComponent::currentPathBoxArrowColourId, accent);
  setColour(juce::FileBrowserComponent::filenameBoxBackgroundColourId, panel);
  setColour(juce::FileBrowserComponent::filenameBoxTextColourId, text);
  // A selected row is 85% accent with black text on it.
  setColour(juce::DirectoryContentsDisplayComponent::highlightColourId, accent.withAlpha(0.85f));
  setColour(juce::DirectoryContentsDisplayComponent::textColourId, text);
  setColour(juce::DirectoryContentsDisplayComponent::highlightedTextColourId, juce::Colours::black);
  setColour(juce::ListBox::backgroundColourId, juce::Colour(kWindow));
  setColour(juce::Label::textColourId, text);
  setColour(juce::TextEditor::backgroundColourId, panel);
  setColour(juce::TextEditor::textColourId, text);
  setColour(juce::TextEditor::outlineColourId, juce::Colour(kOutline));
  setColour(juce::TextEditor::focusedOutlineColourId, accent);
  setColour(juce::ComboBox::backgroundColourId, panel);
  setColour(juce::ComboBox::textColourId, text);
  setColour(juce::ComboBox::outlineColourId, juce::Colour(kOutline));

  // The drawables are built once and kept in members, so the pointers handed out below stay valid
  // for as long as this look exists.
  folderImage_ = filledPath(folderShape(), juce::Colour(0xFFB69234), juce::Colour(0xFF7A6123));
  bankImage_ = filledPath(bankShape(), juce::Colour(0xFFD3D3D3), juce::Colour(0xFF808080));
}

// The returned pointer is owned by this look; callers must not delete it.
const juce::Drawable* BankFileListLook::getDefaultFolderImage() {
  return folderImage_.get();
}

const juce::Drawable* BankFileListLook::getDefaultDocumentFileImage() {
  return bankImage_.get();
}

void BankFileListLook::layoutFileBrowserComponent(juce::FileBrowserComponent& browser,
                                                  juce::DirectoryContentsDisplayComponent* fileList,
                                                  juce::FilePreviewComponent* preview,
                                                  juce::ComboBox* currentPath, juce::TextEditor* filenameBox,
                                                  juce::Button* goUp) {
  constexpr int kRow = 24;
  constexpr int kUpWidth = 44;
  // 4 pixels are trimmed at the top and bottom. The top and bottom rows are each 24 high, and the
  // rest is left for the list.
  auto area = browser.getLocalBounds().reduced(0, 4);
  auto top = area.removeFromTop(kRow);
  auto bottom = area.removeFromBottom(kRow);
  // The up button takes the right 44 pixels of the top row, then 6 pixels are left as a gap, and
  // the path box fills the rest.
  goUp->setBounds(top.removeFromRight(kUpWidth));
  top.removeFromRight(6);
  currentPath->setBounds(top);

  // The label sits left of the name box, as wide as its text.
  int labelWidth = 0;
  // The label is found by its attachment to the name box. Its room is the text width plus its left
  // and right border plus 4. For example, a 60-pixel text with a 2 + 2 border gives 68. With no
  // such label the room stays 0, and the box takes the whole row.
  for (auto* child : browser.getChildren())
    if (auto* label = dynamic_cast<juce::Label*>(child);
        label != nullptr && label->getAttachedComponent() == filenameBox)
      labelWidth = juce::roundToInt(label->getFont().getStringWidthFloat(label->getText())) +
                   label->getBorderSize().getLeftAndRight() + 4;
  bottom.removeFromLeft(labelWidth);
  filenameBox->setBounds(bottom);

  // A preview, when there is one, takes the right third of the middle area.
  if (preview != nullptr) preview->setBounds(area.removeFromRight(area.getWidth() / 3));
  // The list arrives as a DirectoryContentsDisplayComponent. The cast reaches its Component to set
  // bounds, leaving 8 pixels above and below.
  if (auto* list = dynamic_cast<juce::Component*>(fileList)) list->setBounds(area.reduced(0, 8));
}

}  // namespace corvantide
