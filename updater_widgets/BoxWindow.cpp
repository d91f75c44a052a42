// SPDX-License-Identifier: GPL-3.0-or-later
#include "updater_widgets/BoxWindow.h"

#include "updater_widgets/LostFocus.h"

namespace corvantide {

void CentreOnScreen(juce::TopLevelWindow& window, juce::Component* over) {
  if (juce::Desktop::getInstance().getDisplays().getPrimaryDisplay() == nullptr) return;
  window.centreAroundComponent(over, window.getWidth(), window.getHeight());
}

BoxWindow::BoxWindow(const juce::String& title, std::unique_ptr<BoxContent> content,
                     std::function<void(int)> answered)
    : juce::DocumentWindow(title, juce::Colours::black, juce::DocumentWindow::closeButton),
      content_(content.get()),
      answered_(std::move(answered)) {
  setUsingNativeTitleBar(true);
  setResizable(false, false);
  // When the box gets the focus, its first button takes it.
  setWantsKeyboardFocus(false);
  content_->answer = [this](int chosen) { answer(chosen); };
  setContentOwned(content.release(), true);
}

BoxWindow::~BoxWindow() {
  if (isCurrentlyModal(false)) exitModalState(0);
}

void BoxWindow::answer(int chosen) {
  if (done_) return;
  done_ = true;
  setVisible(false);
  if (isCurrentlyModal(false)) exitModalState(chosen);
  // The answer is given after this call, whose button or key handler may
  // still be running inside the window that the answer destroys.
  juce::MessageManager::callAsync([answered = answered_, chosen] { answered(chosen); });
}

void BoxWindow::closeButtonPressed() {
  answer(content_->cancelAnswer());
}

void BoxWindow::activeWindowStatusChanged() {
  juce::DocumentWindow::activeWindowStatusChanged();
  if (!isActiveWindow() || done_ || hasKeyboardFocus(true)) return;
  if (juce::Component* button = content_->defaultButton()) button->grabKeyboardFocus();
}

bool BoxWindow::keyPressed(const juce::KeyPress& key) {
  if (key == juce::KeyPress::escapeKey) {
    answer(content_->cancelAnswer());
    return true;
  }
  // No button has the focus although the box gets the keys: the default
  // button takes it, and the key.
  if (PassKeyToRefocusedControl(*this, key, [this] {
        if (juce::Component* button = content_->defaultButton()) button->grabKeyboardFocus();
      }))
    return true;
  // No button has taken the key (the focus had not reached one yet, as when
  // a window manager hands the box its focus late): Return means the default.
  if (key == juce::KeyPress::returnKey) {
    if (auto* button = dynamic_cast<juce::Button*>(content_->defaultButton())) button->triggerClick();
    return true;
  }
  return juce::DocumentWindow::keyPressed(key);
}

BoxQueue::~BoxQueue() {
  waiting_.clear();
  current_.reset();
}

void BoxQueue::show(const juce::String& title, std::unique_ptr<BoxContent> content, Answered answered) {
  waiting_.push_back({title, std::move(content), std::move(answered)});
  if (!current_) openNext();
}

void BoxQueue::openNext() {
  if (waiting_.empty()) return;
  awaitingFocus_ = false;
  Box box = std::move(waiting_.front());
  waiting_.pop_front();
  currentAnswered_ = std::move(box.answered);
  juce::Component* focus = box.content->defaultButton();
  current_ = std::make_unique<BoxWindow>(box.title, std::move(box.content),
                                         [queue = juce::WeakReference<BoxQueue>(this)](int chosen) {
                                           if (queue != nullptr) queue->finished(chosen);
                                         });
  // Without a screen (headless tests) there is nothing to centre on.
  if (juce::Desktop::getInstance().getDisplays().getPrimaryDisplay() != nullptr) {
    current_->centreAroundComponent(centreOn_.getTopLevelComponent(), current_->getWidth(),
                                    current_->getHeight());
  }
  current_->setVisible(true);
  current_->enterModalState(true, nullptr, false);
  if (focus != nullptr) focus->grabKeyboardFocus();
}

void BoxQueue::finished(int chosen) {
  current_.reset();
  // Taken first: the answer may ask for the next box.
  const Answered answered = std::move(currentAnswered_);
  currentAnswered_ = nullptr;
  if (answered) answered(chosen);
  if (!current_) openNext();
  // The last box gone, the window it opened over has the keyboard again.
  juce::Component* owner = centreOn_.getTopLevelComponent();
  if (current_ || !owner->isShowing()) return;
  owner->toFront(true);
  if (ownerHasFocus())
    focusOwner();
  else
    awaitingFocus_ = true;
}

void BoxQueue::ownerFocusChanged() {
  // At once, as JUCE hands the focus back: keys that came with it follow.
  if (awaitingFocus_ && !current_ && ownerHasFocus()) focusOwner();
}

void BoxQueue::focusOwner() {
  awaitingFocus_ = false;
  if (onAllClosed) onAllClosed();
}

bool BoxQueue::ownerHasFocus() const {
  juce::Component* focused = juce::Component::getCurrentlyFocusedComponent();
  juce::Component* owner = centreOn_.getTopLevelComponent();
  return focused != nullptr && (focused == owner || owner->isParentOf(focused));
}

}  // namespace corvantide
