#pragma once
// The transfer progress dialog as the progress logic sees it: a text line, a
// progress bar and a Cancel button in a small modal window. The window draws
// it with JUCE; tests record it; the command line shows a bar on a terminal.
// A view reports a press of Cancel with TransferState::cancelPressed.
#include <juce_core/juce_core.h>

#include <cstdint>

namespace corvantide {

struct TransferRect {
  float x, y, width, height;
};

// How the dialog is laid out and coloured.
struct TransferLayout {
  const char* title = "Transferring:";
  uint32_t dialogColour = 0xFF212126;
  int dialogWidth = 280;
  int dialogHeight = 195;
  int panelWidth = 280;
  int panelHeight = 156;
  float scale = 1.3f;  // applied to the bar's and the button's bounds
  TransferRect label{18, 0, 250, 80};
  TransferRect bar{15, 56, 185, 10};
  TransferRect cancelButton{73, 81, 67, 20};
  const char* cancelText = "Cancel";
  uint32_t barColour = 0xFFFF5000;
};

// The bar's background: busy while the amount of work is unknown.
inline constexpr uint32_t kProgressBusyBackground = 0xFFE14700;
inline constexpr uint32_t kProgressBackground = 0xFFFFFFFF;
// The value that shows an indeterminate bar.
inline constexpr double kIndeterminateProgress = 10.0;

class TransferView {
 public:
  virtual ~TransferView() = default;
  // Shows the dialog modally, with a visible Cancel button.
  virtual void open(const TransferLayout& layout) = 0;
  virtual void setText(const juce::String& text) = 0;
  virtual void setProgress(double value, uint32_t background) = 0;
  virtual void setCancelVisible(bool visible) = 0;
  // Whether the dialog is the current modal component.
  virtual bool isModal() const = 0;
  virtual void close() = 0;
};

}  // namespace corvantide
