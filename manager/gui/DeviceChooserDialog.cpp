// SPDX-License-Identifier: GPL-3.0-or-later
#include "manager/gui/DeviceChooserDialog.h"

#include "manager/gui/DialogLooks.h"

namespace corvantide {
namespace {

// The OK button and Return inside a list both end the modal state with 1; any other result leaves
// the choice empty.
constexpr int kOkResult = 1;

juce::StringArray toStrings(const std::vector<std::string>& names) {
  juce::StringArray strings;
  for (const auto& name : names) strings.add(juce::String::fromUTF8(name.c_str()));
  return strings;
}

// A list with the keyboard focus would open its menu on Return; here Return
// answers the dialog.
class DeviceDialogWindow : public juce::AlertWindow, private juce::KeyListener {
 public:
  DeviceDialogWindow(juce::Component& owner, juce::LookAndFeel& look, const DeviceChoice& offered)
      : juce::AlertWindow(DeviceChoice::kTitle, {}, juce::MessageBoxIconType::NoIcon, &owner) {
    setLookAndFeel(&look);
    setColour(juce::AlertWindow::backgroundColourId, juce::Colour(looks::DeviceDialog::kBackground));
    // A negative index leaves the list with nothing selected, and selected() then gives -1 for it.
    addList(DeviceChoice::kInputName, offered.inputs, DeviceChoice::kInputLabel, offered.input);
    addList(DeviceChoice::kOutputName, offered.outputs, DeviceChoice::kOutputLabel, offered.output);
    addButton(DeviceChoice::kOk, kOkResult, juce::KeyPress(juce::KeyPress::returnKey));
  }

  int selected(const char* name) { return getComboBoxComponent(name)->getSelectedItemIndex(); }

 private:
  void addList(const char* name, const std::vector<std::string>& ports, const char* label, int open) {
    addComboBox(name, toStrings(ports), label);
    auto* list = getComboBoxComponent(name);
    if (open >= 0) list->setSelectedItemIndex(open, juce::dontSendNotification);
    list->addKeyListener(this);
  }

  // Only Return is taken; the arrow keys and any other key go on to the list, where they change
  // the selection.
  bool keyPressed(const juce::KeyPress& key, juce::Component*) override {
    if (key != juce::KeyPress::returnKey) return false;
    exitModalState(kOkResult);
    return true;
  }
};

}  // namespace

// The window is created with new and JUCE deletes it when it is dismissed. The choice starts as a
// copy of offered, so every field except the input and output indices goes back unchanged.
void DeviceChooserDialog::choose(const DeviceChoice& offered, Chosen chosen) {
  auto* window = new DeviceDialogWindow(owner_, look_, offered);
  // The answer is read before the window goes: JUCE deletes a window that
  // asked to be deleted after its callbacks.
  window->enterModalState(true, juce::ModalCallbackFunction::create([window, offered, chosen](int result) {
                            if (result != kOkResult) {
                              chosen(std::nullopt);
                              return;
                            }
                            DeviceChoice choice = offered;
                            choice.input = window->selected(DeviceChoice::kInputName);
                            choice.output = window->selected(DeviceChoice::kOutputName);
                            chosen(choice);
                          }),
                          true);
}

}  // namespace corvantide
