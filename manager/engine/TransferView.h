// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The transfer progress dialog as the progress logic sees it: a text line, a
// progress bar and a Cancel button in a small modal window. The window draws
// it with JUCE (its looks are the window's: manager/gui/DialogLooks.h); tests
// record it; the command line shows a bar on a terminal. A view reports a
// press of Cancel with TransferState::cancelPressed.
//
// Called on the message thread only.
#include <juce_core/juce_core.h>

namespace corvantide {

inline constexpr const char* kTransferTitle = "Transferring:";
inline constexpr const char* kTransferCancel = "Cancel";
// The value that shows an indeterminate bar.
inline constexpr double kIndeterminateProgress = 10.0;

class TransferView {
 public:
  virtual ~TransferView() = default;
  // Shows the dialog modally, with a visible Cancel button.
  virtual void open(const juce::String& title) = 0;
  virtual void setText(const juce::String& text) = 0;
  // A value from 0 to 1; indeterminate while the amount of work is unknown.
  virtual void setProgress(double value, bool indeterminate) = 0;
  virtual void setCancelVisible(bool visible) = 0;
  // Whether the dialog is the current modal component.
  virtual bool isModal() const = 0;
  virtual void close() = 0;
};

}  // namespace corvantide
