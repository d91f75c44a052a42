// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/flash/TerminalScreen.h"

namespace corvantide::cli {
namespace {

// The number of characters between a live bar's brackets; 50 % fills 20 of them.
constexpr int kBarWidth = 40;

}  // namespace

TerminalScreen::TerminalScreen(std::ostream& out, std::ostream& err, std::istream& in, PromptPolicy policy,
                               bool liveBar)
    : out_(out), err_(err), in_(in), policy_(policy), liveBar_(liveBar) {}

void TerminalScreen::endBarLine() {
  if (!barOnLine_) return;
  out_ << "\n";
  barOnLine_ = false;
  // A bar interrupted by a message starts afresh below it.
  drawnPercent_ = -1;
}

void TerminalScreen::printLine(std::ostream& stream, std::string_view text) {
  endBarLine();
  // out_ is flushed first, so a line on err_ cannot appear ahead of text still buffered for out_.
  out_.flush();
  stream << text << "\n";
  stream.flush();
}

void TerminalScreen::line(std::string_view text, bool error) {
  const std::lock_guard lock(mutex_);
  printLine(error ? err_ : out_, text);
}

// The question goes to standard error, which stays on the terminal when
// standard output is redirected.
bool TerminalScreen::askContinue(const std::string& text) {
  const std::lock_guard lock(mutex_);
  // Continue and Exit answer without reading input, but the question is still printed along with
  // the answer that was given.
  switch (policy_) {
    case PromptPolicy::Continue:
      printLine(err_, text + " [Continue: --yes]");
      return true;
    case PromptPolicy::Exit:
      printLine(err_, text + " [Exit: no terminal to ask; --yes continues]");
      return false;
    case PromptPolicy::Ask:
      break;
  }
  endBarLine();
  out_.flush();
  err_ << text << " Continue or Exit? [c/E] " << std::flush;
  std::string answer;
  // End of input gives Exit, as does any answer other than c, C, continue or Continue; an empty
  // line takes the default E.
  if (!std::getline(in_, answer)) return false;
  return answer == "c" || answer == "C" || answer == "continue" || answer == "Continue";
}

void TerminalScreen::setPercent(int percent) {
  const std::lock_guard lock(mutex_);
  percent_ = percent;
}

void TerminalScreen::setCounter(const std::string& counter) {
  const std::lock_guard lock(mutex_);
  counter_ = counter;
}

void TerminalScreen::drawBar() {
  const std::lock_guard lock(mutex_);
  // Nothing is drawn before a counter is set, and an unchanged percentage and counter draw
  // nothing, so repeated settings print once.
  if (counter_.empty() || (percent_ == drawnPercent_ && counter_ == drawnCounter_)) return;
  // A new component's bar starts on a fresh line instead of overwriting the previous component's
  // bar.
  if (liveBar_ && counter_ != drawnCounter_) endBarLine();
  drawnPercent_ = percent_;
  drawnCounter_ = counter_;
  // Clamped only for display: 120 shows as 100 %, while drawnPercent_ keeps the raw value.
  const int percent = percent_ < 0 ? 0 : percent_ > 100 ? 100 : percent_;
  // Without a live bar, only reaching 100 % prints, as one line per component.
  if (!liveBar_) {
    if (percent == 100) out_ << "[" << counter_ << "] 100%\n" << std::flush;
    return;
  }
  // Integer division: 37 % gives 37*40/100 = 14 '#' and 26 '.'.
  const int filled = percent * kBarWidth / 100;
  // '\r' returns to the start of the line, so each draw overwrites the previous one.
  out_ << "\r[" << counter_ << "] [" << std::string(static_cast<size_t>(filled), '#')
       << std::string(static_cast<size_t>(kBarWidth - filled), '.') << "] " << percent << "%" << std::flush;
  barOnLine_ = true;
}

void TerminalScreen::finish() {
  const std::lock_guard lock(mutex_);
  endBarLine();
}

}  // namespace corvantide::cli
