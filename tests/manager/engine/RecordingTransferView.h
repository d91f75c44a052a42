#pragma once
// A progress dialog that writes down what it is told.
#include <string>
#include <vector>

#include "manager/link/TransferView.h"

namespace corvantide::testkit {

class RecordingTransferView : public TransferView {
 public:
  void open(const TransferLayout& layout) override {
    events.push_back(std::string("open ") + layout.title);
    isOpen = true;
    cancelVisible = true;
  }
  void setText(const juce::String& newText) override {
    if (newText != text) texts.push_back(newText.toStdString());
    text = newText;
  }
  void setProgress(double value, uint32_t newBackground) override {
    progress = value;
    background = newBackground;
  }
  void setCancelVisible(bool visible) override { cancelVisible = visible; }
  bool isModal() const override { return isOpen; }
  void close() override {
    events.push_back("close");
    isOpen = false;
  }

  std::vector<std::string> events;
  std::vector<std::string> texts;  // every change of the text
  juce::String text;
  double progress = 0;
  uint32_t background = 0;
  bool cancelVisible = false;
  bool isOpen = false;
};

}  // namespace corvantide::testkit
