// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The transfer progress dialog on a terminal: one line on the error stream
// with a bar drawn from the progress and the dialog's text. On a terminal the
// line is redrawn in place; otherwise a new text gets a line of its own (the
// counts at each tenth of the way).
#include <iosfwd>

#include "manager/engine/TransferView.h"

namespace corvantide::cli {

class TerminalTransferView : public TransferView {
 public:
  TerminalTransferView(std::ostream& err, bool interactive);

  void open(const juce::String& title) override;
  void setText(const juce::String& text) override;
  void setProgress(double value, bool indeterminate) override;
  void setCancelVisible(bool visible) override;
  bool isModal() const override { return open_; }
  void close() override;

  // Whether a Ctrl+C would cancel now (the dialog shows its Cancel button).
  bool cancelVisible() const { return open_ && cancelVisible_; }

 private:
  void draw();

  std::ostream& err_;
  const bool interactive_;
  bool open_ = false;
  bool cancelVisible_ = false;
  double progress_ = 0;
  bool indeterminate_ = false;
  juce::String title_;
  juce::String text_;
  int spin_ = 0;
  int printedTenth_ = -2;
  size_t lastWidth_ = 0;
};

// Turns Ctrl+C into a request to cancel while it is in scope; the first
// press is only noted, so the transfer can end cleanly.
class InterruptCatcher {
 public:
  InterruptCatcher();
  ~InterruptCatcher();
  InterruptCatcher(const InterruptCatcher&) = delete;
  InterruptCatcher& operator=(const InterruptCatcher&) = delete;
  // True once after each Ctrl+C.
  bool takeInterrupt();
};

}  // namespace corvantide::cli
