// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What both updater windows look like in a terminal: message lines (errors on
// standard error), the Continue/Exit question (on standard error) answered on
// standard input or by a policy, and one live progress line per component with its
// counter. The bar is redrawn only when its percentage or counter changes,
// however often it is set. Safe from any thread.
#include <istream>
#include <mutex>
#include <ostream>
#include <string>
#include <string_view>

namespace corvantide::cli {

enum class PromptPolicy {
  Ask,       // standard input is a terminal
  Continue,  // --yes
  Exit,      // no terminal to ask and no --yes
};

class TerminalScreen {
 public:
  // liveBar: redraw the bar in place (standard output is a terminal);
  // otherwise print one line as each component reaches 100 %.
  TerminalScreen(std::ostream& out, std::ostream& err, std::istream& in, PromptPolicy policy, bool liveBar);

  void line(std::string_view text, bool error = false);
  // True for Continue.
  bool askContinue(const std::string& text);

  // The bar's parts; drawBar shows them once both are set.
  void setPercent(int percent);
  void setCounter(const std::string& counter);
  void drawBar();
  // Ends a bar left on its line.
  void finish();

 private:
  // Callers hold mutex_.
  void endBarLine();
  void printLine(std::ostream& stream, std::string_view text);

  std::ostream& out_;
  std::ostream& err_;
  std::istream& in_;
  PromptPolicy policy_;
  bool liveBar_;

  std::mutex mutex_;
  int percent_ = 0;
  std::string counter_;
  int drawnPercent_ = -1;
  std::string drawnCounter_;
  bool barOnLine_ = false;  // the cursor sits at the end of a drawn bar
};

}  // namespace corvantide::cli
