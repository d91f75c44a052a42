#pragma once
// What both updater windows look like in a terminal: message lines (errors on
// standard error), the Continue/Exit question asked on standard input or
// answered by a policy, and one live progress line per component with its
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
  // Callers hold m_mutex.
  void endBarLine();
  void printLine(std::ostream& stream, std::string_view text);

  std::ostream& m_out;
  std::ostream& m_err;
  std::istream& m_in;
  PromptPolicy m_policy;
  bool m_liveBar;

  std::mutex m_mutex;
  int m_percent = 0;
  std::string m_counter;
  int m_drawnPercent = -1;
  std::string m_drawnCounter;
  bool m_barOnLine = false;  // the cursor sits at the end of a drawn bar
};

}  // namespace corvantide::cli
