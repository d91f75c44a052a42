// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The transfer progress dialog: a modal window "Transferring:" holding the
// TransInfo panel (a text, a progress bar and Cancel). The progress state
// opens, updates and closes it; the window never closes by itself (no close
// button, Escape does not close it). Cancel answers the mouse, Escape, and
// Space or Return once Tab has given it the keyboard focus (the panel holds
// the focus at first, so that a stray Return cancels nothing); it is hidden
// and disabled when the transfer cannot be cancelled.
#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

#include "manager/engine/TransferView.h"

namespace corvantide {

class TransInfo : public juce::Component {
 public:
  explicit TransInfo(std::function<void()> cancelPressed);

  void setText(const juce::String& text);
  void setProgress(double value, bool indeterminate);
  void setCancelVisible(bool visible);

  juce::Label& label() { return label_; }
  juce::ProgressBar& bar() { return bar_; }
  juce::TextButton& cancelButton() { return cancel_; }
  double progress() const { return progress_; }

  bool keyPressed(const juce::KeyPress& key) override;

 private:
  juce::Label label_;
  double progress_ = 0;
  juce::ProgressBar bar_{progress_};
  juce::TextButton cancel_;
};

class TransferDialog : public TransferView {
 public:
  // The window is centred on the owner and drawn with the look; both outlive
  // this object. cancelPressed reports the button (TransferState).
  TransferDialog(juce::Component& owner, juce::LookAndFeel& look, std::function<void()> cancelPressed)
      : owner_(owner), look_(look), cancelPressed_(std::move(cancelPressed)) {}
  ~TransferDialog() override;

  void open(const juce::String& title) override;
  void setText(const juce::String& text) override;
  void setProgress(double value, bool indeterminate) override;
  void setCancelVisible(bool visible) override;
  bool isModal() const override;
  void close() override;

  // The open dialog's panel, or none.
  TransInfo* panel() const;
  juce::Component* window() const { return window_.getComponent(); }

 private:
  juce::Component& owner_;
  juce::LookAndFeel& look_;
  std::function<void()> cancelPressed_;
  juce::Component::SafePointer<juce::DialogWindow> window_;
};

}  // namespace corvantide
