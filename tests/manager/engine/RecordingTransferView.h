// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A progress dialog that writes down what it is told.
#include <string>
#include <vector>

#include "manager/engine/TransferView.h"

namespace corvantide::testkit {

// Records what the transfer shows instead of drawing it, so tests can check the dialog's openings,
// closings, texts and progress.
class RecordingTransferView : public TransferView {
 public:
  void open(const juce::String& title) override {
    events.push_back("open " + title.toStdString());
    isOpen = true;
    // Each open makes the cancel button visible again, whatever an earlier transfer left.
    cancelVisible = true;
  }
  void setText(const juce::String& newText) override {
    // Text that has not changed is not recorded again, so texts holds only the changes.
    if (newText != text) texts.push_back(newText.toStdString());
    text = newText;
  }
  void setProgress(double value, bool isIndeterminate) override {
    progress = value;
    indeterminate = isIndeterminate;
  }
  void setCancelVisible(bool visible) override { cancelVisible = visible; }
  // Counts as modal exactly while it is open.
  bool isModal() const override { return isOpen; }
  void close() override {
    events.push_back("close");
    isOpen = false;
  }

  std::vector<std::string> events;
  std::vector<std::string> texts;  // every change of the text
  juce::String text;
  double progress = 0;
  bool indeterminate = false;
  bool cancelVisible = false;
  bool isOpen = false;
};

}  // namespace corvantide::testkit
