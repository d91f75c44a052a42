// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/manager/TerminalTransferView.h"

#include <atomic>
#include <csignal>
#include <ostream>
#include <string>

namespace corvantide::cli {
namespace {

constexpr int kBarWidth = 24;

// Shared between the signal handler and takeInterrupt; being atomic, a write from the handler can
// be read safely.
std::atomic<bool> interruptFlag{false};
// Restored by the InterruptCatcher destructor.
void (*previousHandler)(int) = SIG_DFL;

extern "C" void onInterrupt(int) {
  interruptFlag = true;
}

// Newlines are folded into spaces so one text stays on one line and the \r redraw overwrites it
// whole.
std::string oneLine(const juce::String& text) {
  return text.replace("\r\n", " ").replace("\n", " ").toStdString();
}

}  // namespace

TerminalTransferView::TerminalTransferView(std::ostream& err, bool interactive)
    : err_(err), interactive_(interactive) {}

void TerminalTransferView::open(const juce::String& title) {
  open_ = true;
  cancelVisible_ = true;
  title_ = title;
  text_ = {};
  progress_ = 0;
  indeterminate_ = false;
  // -2 equals no tenth (0 to 10) and not -1 either, so the first text after open is always
  // printed.
  printedTenth_ = -2;
}

void TerminalTransferView::setText(const juce::String& text) {
  if (text == text_) return;
  text_ = text;
  if (interactive_) {
    draw();
    return;
  }
  // Off a terminal the counts are shown at each tenth, every other text once.
  const bool count = text.startsWith("(");
  // Example: progress 0.37 gives tenth 3, and later count texts are skipped until progress reaches
  // 0.4; an indeterminate count gets -1, so it is printed only once.
  const int tenth = count && !indeterminate_ ? static_cast<int>(progress_ * 10) : -1;
  if (count && tenth == printedTenth_) return;
  printedTenth_ = tenth;
  err_ << title_ << " " << oneLine(text_) << "\n";
}

void TerminalTransferView::setProgress(double value, bool indeterminate) {
  progress_ = value;
  indeterminate_ = indeterminate;
  // Each progress update moves the indeterminate block one step.
  ++spin_;
  if (interactive_) draw();
}

void TerminalTransferView::setCancelVisible(bool visible) {
  cancelVisible_ = visible;
}

void TerminalTransferView::close() {
  if (!open_) return;
  open_ = false;
  // Ends the line that was being redrawn in place.
  if (interactive_) err_ << "\n";
  err_.flush();
}

void TerminalTransferView::draw() {
  std::string bar(kBarWidth, ' ');
  if (indeterminate_) {
    // Nothing to count: a block that moves back and forth.
    const int span = kBarWidth - 3;
    // span is 21, so at runs from 0 to 41: the block goes right up to position 21, then back (at =
    // 30 puts it at 12).
    const int at = spin_ % (2 * span);
    bar.replace(static_cast<size_t>(at < span ? at : 2 * span - at), 3, "<=>");
  } else {
    // The filled length is rounded: progress 0.5 gives 12.5, truncated to 12 of 24.
    bar.replace(0, static_cast<size_t>(progress_ * kBarWidth + 0.5),
                static_cast<size_t>(progress_ * kBarWidth + 0.5), '#');
  }
  std::string line = "[" + bar + "] " + oneLine(text_);
  if (cancelVisible_) line += "  (Ctrl+C cancels)";
  const size_t width = line.size();
  // Spaces cover what a longer previous line left behind.
  if (width < lastWidth_) line.append(lastWidth_ - width, ' ');
  lastWidth_ = width;
  // \r returns to the start of the line, so the line is redrawn in place.
  err_ << "\r" << line << std::flush;
}

InterruptCatcher::InterruptCatcher() {
  // Cleared so that a press noted before this catcher does not cancel.
  interruptFlag = false;
  previousHandler = std::signal(SIGINT, onInterrupt);
}

InterruptCatcher::~InterruptCatcher() {
  std::signal(SIGINT, previousHandler);
}

bool InterruptCatcher::takeInterrupt() {
  // exchange clears the flag, so each press is reported once.
  return interruptFlag.exchange(false);
}

}  // namespace corvantide::cli
