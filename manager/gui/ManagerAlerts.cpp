// SPDX-License-Identifier: GPL-3.0-or-later
#include "manager/gui/ManagerAlerts.h"

namespace corvantide {

std::unique_ptr<juce::AlertWindow> makeAlert(const juce::String& title, const juce::String& message,
                                             juce::MessageBoxIconType icon, juce::LookAndFeel& look,
                                             juce::Component* owner) {
  auto alert = std::make_unique<juce::AlertWindow>(title, message, icon, owner);
  // The window keeps only a pointer to the look, so the look must outlive the window.
  alert->setLookAndFeel(&look);
  return alert;
}

void runAlert(std::unique_ptr<juce::AlertWindow> alert, std::function<void(int result)> answered) {
  // Ownership passes to JUCE here: the last argument, true, makes the modal state delete the
  // window once it is dismissed, so the unique_ptr must let go of it.
  auto* window = alert.release();
  window->enterModalState(true,
                          juce::ModalCallbackFunction::create([answered = std::move(answered)](int result) {
                            // An empty callback is allowed; showMessageBox passes one.
                            if (answered) answered(result);
                          }),
                          true);
}

void showMessageBox(const juce::String& title, const juce::String& message, juce::LookAndFeel& look,
                    juce::Component* owner) {
  auto alert = makeAlert(title, message, juce::MessageBoxIconType::NoIcon, look, owner);
  // Return and Escape both press the single button, so every answer is 0.
  alert->addButton("OK", 0, juce::KeyPress(juce::KeyPress::returnKey),
                   juce::KeyPress(juce::KeyPress::escapeKey));
  runAlert(std::move(alert), {});
}

}  // namespace corvantide
