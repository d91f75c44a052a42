// SPDX-License-Identifier: GPL-3.0-or-later
#include "manager/gui/browser/LocationSelector.h"

#include "BrowserPictures.h"
#include "files/PathForDisplay.h"
#include "manager/gui/browser/BrowserLooks.h"
#include "manager/gui/browser/BrowserTexts.h"
#include "manager/gui/browser/ElidedName.h"

namespace corvantide {
namespace {

// The widest name in the location menu: a long name would stretch it over
// the screen.
constexpr float kMenuNameWidth = 420.0f;
// Where the combo box area shows the location.
const juce::Rectangle<int> kPathArea{110, 0, 475, 28};
// The height of the font used to draw the location text over the combo box.
constexpr float kPathFontHeight = 15.0f;

// A file or folder name as text: bytes that are no UTF-8 show as
// replacement characters (the item keeps the path's own bytes).
juce::String nameToShow(const juce::String& name) {
  return juce::String::fromUTF8(DisplayText(name.toStdString()).c_str());
}

}  // namespace

void LocationSelector::LocationBox::showPopup() {
  // Runs before the menu is built for display, so a tree relisted here (setBankTree) is what the
  // popup shows.
  if (beforePopup) beforePopup();
  juce::ComboBox::showPopup();
}

LocationSelector::LocationSelector()
    : revealPicture_(VectorImage::parse(BrowserPictures::reveal_svg, BrowserPictures::reveal_svgSize)),
      reveal_("REVEAL", browsertexts::kRevealTooltip) {
  using namespace browserlooks;
  addAndMakeVisible(switch_);
  switch_.onClick = [this] {
    const int state = switch_.state();
    listeners_.call([state](Listener& l) { l.sourceSwitched(state); });
  };

  combo_.setTooltip(browsertexts::kLocationTooltip);
  // The combo box's own fill, outline and text are transparent: paint draws the box, and
  // paintOverChildren draws the shortened location text.
  combo_.setColour(juce::ComboBox::backgroundColourId, juce::Colours::transparentBlack);
  combo_.setColour(juce::ComboBox::outlineColourId, juce::Colours::transparentBlack);
  combo_.setColour(juce::ComboBox::textColourId, juce::Colours::transparentBlack);
  combo_.setColour(juce::ComboBox::arrowColourId, juce::Colour(kSwitchActive));
  combo_.setColour(juce::ComboBox::focusedOutlineColourId, juce::Colour(kSwitchActive));
  combo_.onChange = [this] {
    // Any other item, or no item, goes through tellLocation, which ignores numbers it does not
    // know.
    if (combo_.getSelectedId() != kHistoryItemId) {
      tellLocation();
      return;
    }
    // Choosing "History..." quietly reselects the item of the shown file, so the history entry
    // never stays selected.
    combo_.setSelectedId(findFileItem(juce::File(currentPath_)), juce::dontSendNotification);
    if (onHistory) onHistory();
  };
  addAndMakeVisible(combo_);

  reveal_.setButtonText(browsertexts::kRevealText);
  reveal_.setImage(revealPicture_.get());
  reveal_.setCaptionLayout(ToolBarButton::Caption::Over, 0.5f);
  reveal_.setColour(ToolBarButton::captionColourId, juce::Colour(kRevealText));
  reveal_.onClick = [this] { reveal(); };
  addAndMakeVisible(reveal_);
  setSize(kSelectorWidth, kSelectorHeight);
}

LocationSelector::~LocationSelector() = default;

// ---- Items -----------------------------------------------------------------

void LocationSelector::clearItems() {
  // Cleared without notifying, so no listener sees a change; the shown path is emptied too.
  combo_.clear(juce::dontSendNotification);
  items_.clear();
  setCurrentPath({});
}

int LocationSelector::addFileItem(juce::PopupMenu& menu, const juce::File& file, DataKind kind) {
  // An item's number is its index in items_ plus 1 and is also its menu ID, which findItem relies
  // on.
  const int number = static_cast<int>(items_.size()) + 1;
  items_.push_back({kind, 0, file.getFullPathName(), file.getFileName(), number});
  const auto name = nameToShow(file.getFileName());
  juce::PopupMenu::Item item(menuText(name));
  item.itemID = number;
  // The custom item is added only when the name was shortened; other names are plain items.
  if (item.text != name) item.customComponent = new ElidedNameItem(item.text, name, menuItemHeight());
  menu.addItem(std::move(item));
  return number;
}

// Height of the combo box's text label, or 0 (the look and feel's own height) when it has none.
int LocationSelector::menuItemHeight() const {
  // A combo box gives its menu's items the height of its text.
  for (auto* child : combo_.getChildren())
    if (auto* text = dynamic_cast<juce::Label*>(child)) return text->getHeight();
  return 0;
}

juce::String LocationSelector::menuText(const juce::String& name) const {
  return elideMiddle(name, combo_.getLookAndFeel().getPopupMenuFont(), kMenuNameWidth);
}

int LocationSelector::addUnitItem(const juce::String& label, int bankCode, DataKind kind) {
  const int number = static_cast<int>(items_.size()) + 1;
  items_.push_back({kind, bankCode, {}, label, number});
  // Unit bank labels go straight into the combo box, without shortening.
  combo_.addItem(label, number);
  return number;
}

// Subfolders come first, each as a submenu ticked as the tree says, then the folder's files, in
// the tree's order.
void LocationSelector::addFolder(juce::PopupMenu& menu, const BankTreeFolder& folder, DataKind kind) {
  for (const auto& sub : folder.folders) {
    juce::PopupMenu subMenu;
    addFolder(subMenu, sub, kind);
    menu.addSubMenu(menuText(nameToShow(sub.name)), subMenu, true, nullptr, sub.ticked);
  }
  for (const auto& file : folder.files) addFileItem(menu, file, kind);
}

void LocationSelector::setBankTree(const BankTreeFolder& tree, DataKind kind, const juce::File& extra) {
  // currentPath_ is not cleared here, so the path shown before relisting is still shown
  // afterwards.
  const auto path = currentPath_;
  combo_.clear(juce::dontSendNotification);
  items_.clear();
  auto& root = *combo_.getRootMenu();
  addFolder(root, tree, kind);
  // The extra file goes at the end of the top menu, only when it exists and the tree does not
  // already hold it, so it is never listed twice.
  if (extra.existsAsFile() && !treeHoldsFile(tree, extra)) addFileItem(root, extra, kind);
  root.addSeparator();
  // Its ID lies far above any item number, so findItem treats it as no item.
  root.addItem(kHistoryItemId, browsertexts::kHistoryItem);
  // The list is new; what is shown stays shown.
  if (const int number = findFileItem(juce::File(path)); number > 0) {
    combo_.setSelectedId(number, juce::dontSendNotification);
    currentPath_ = path;
  }
}

LocationItem LocationSelector::findItem(int number) const {
  // Out of range, including 0 and the history ID, gives an item numbered -1.
  if (number < 1 || number > numItems()) return {DataKind::SingleFile, 0, {}, {}, -1};
  return items_[static_cast<size_t>(number - 1)];
}

int LocationSelector::findFileItem(const juce::File& file) const {
  // Matches by file path, looking only at file items; the first match wins.
  for (const auto& item : items_)
    if (isFileKind(item.kind) && juce::File(item.path) == file) return item.number;
  return -1;
}

int LocationSelector::findUnitItem(int bankCode) const {
  for (const auto& item : items_)
    if (!isFileKind(item.kind) && item.bankCode == bankCode) return item.number;
  return -1;
}

void LocationSelector::selectItem(int number, juce::NotificationType notification) {
  // Quiet selection still updates the shown path. For a unit bank the path is empty, so the box
  // shows the label.
  if (notification == juce::dontSendNotification) {
    combo_.setSelectedId(number, juce::dontSendNotification);
    const auto item = findItem(number);
    setCurrentPath(item.path);
    return;
  }
  // The same item again still shows it again (a re-read).
  if (combo_.getSelectedId() == number)
    tellLocation();
  else
    combo_.setSelectedId(number, juce::sendNotificationSync);
}

void LocationSelector::tellLocation() {
  const auto item = findItem(combo_.getSelectedId());
  // With no item or the history entry selected, nothing changes and no listener is told.
  if (item.number < 0) return;
  setCurrentPath(item.path);
  listeners_.call([&item](Listener& l) { l.locationChanged(item); });
}

// ---- Display and reveal ----------------------------------------------------

void LocationSelector::setCurrentPath(const juce::String& path) {
  currentPath_ = path;
  repaint();
}

juce::String LocationSelector::displayText() const {
  // Unit banks have no path and show their label.
  if (currentPath_.isEmpty()) return findItem(combo_.getSelectedId()).label;
  const juce::File file(currentPath_);
  // With root /home/u/Banks, the path /home/u/Banks/Live/set.corva shows as "Live/set.corva"; a
  // file outside the root shows its full path.
  if (bankRoot_ != juce::File() && file.isAChildOf(bankRoot_)) return file.getRelativePathFrom(bankRoot_);
  return currentPath_;
}

bool LocationSelector::reveal() const {
  if (!reveal_.isEnabled()) return false;
  // Only a path with a separator is taken as a file; an empty or bare name gives false.
  if (!currentPath_.containsAnyOf("\\/")) return false;
  const juce::File file(currentPath_);
  if (!file.exists()) return false;
  file.revealToUser();
  return true;
}

void LocationSelector::paint(juce::Graphics& g) {
  using namespace browserlooks;
  // Reduced by half a pixel so that the 1-pixel outline falls on whole pixels.
  const auto area = combo_.getBounds().toFloat().reduced(0.5f);
  g.setColour(juce::Colour(kSelectorBackground));
  g.fillRoundedRectangle(area, 4.0f);
  g.setColour(juce::Colour(kSelectorOutline));
  g.drawRoundedRectangle(area, 4.0f, 1.0f);
}

void LocationSelector::paintOverChildren(juce::Graphics& g) {
  const juce::Font font(kPathFontHeight);
  // The text area lies inside the combo box (x 110 to 585), clear of its arrow.
  const auto area = kPathArea.withHeight(getHeight());
  g.setColour(juce::Colour(browserlooks::kPathText));
  g.setFont(font);
  // Shortened in the middle to the area's width, so both the start and the end of the path stay
  // visible.
  g.drawText(elideMiddle(nameToShow(displayText()), font, static_cast<float>(area.getWidth())), area,
             juce::Justification::centredLeft, true);
}

void LocationSelector::resized() {
  // Fixed positions in the design space; kPathArea is set to fit inside the combo box's bounds.
  switch_.setBounds(0, 0, 92, getHeight());
  combo_.setBounds(100, 0, 490, getHeight());
  reveal_.setBounds(590, 0, 68, getHeight());
}

}  // namespace corvantide
