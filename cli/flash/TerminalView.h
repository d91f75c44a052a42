#pragma once
// The update window as a terminal shows it: message boxes are printed lines
// (error boxes on standard error), the edition prompt asks on standard input
// or is answered by a policy, the progress bar is one live line per component
// with the counter, and the note is a line of its own. Drawing is coalesced:
// the bar is redrawn only when its percentage or counter changes, however
// often the worker reports.
#include <condition_variable>
#include <deque>
#include <istream>
#include <mutex>
#include <ostream>
#include <string>

#include "updater_win/CorvantideUpdateEx.h"

namespace corvantide::cli {

enum class PromptPolicy {
  Ask,       // standard input is a terminal
  Continue,  // --yes
  Exit,      // no terminal to ask and no --yes
};

class TerminalView : public UpdateWindowView {
 public:
  // liveBar: redraw the bar in place (standard output is a terminal);
  // otherwise print one line as each component reaches 100 %.
  TerminalView(std::ostream& out, std::ostream& err, std::istream& in, std::string packagePath,
               PromptPolicy policy, bool liveBar);

  int ShowMessageBox(const std::string& text, bool errorColour, bool choice) override;
  std::optional<std::string> showOpenFileDialog(const OpenFileDialog& dialog) override;
  void setVersionLabel(const std::string& text) override;
  void setPath(const std::string& text) override;
  void setProgress(int percent) override;
  void setCounter(const std::string& text) override;
  void showNote(std::string_view text) override;
  void hideNote() override {}
  void enableButton(WindowButton, bool) override {}
  void postMessage(int message, int wParam) override;

  // The window's message loop: hands posted messages to the window until its
  // worker has ended and nothing is left.
  void pump(CorvantideUpdateEx& window);

 private:
  // Callers hold m_mutex.
  void drawBar();
  void endBarLine();
  void printLine(std::ostream& stream, std::string_view text);

  std::ostream& m_out;
  std::ostream& m_err;
  std::istream& m_in;
  std::string m_packagePath;
  PromptPolicy m_policy;
  bool m_liveBar;

  std::mutex m_mutex;
  std::condition_variable m_wake;
  std::deque<std::pair<int, int>> m_posted;
  int m_percent = 0;
  std::string m_counter;
  int m_drawnPercent = -1;
  std::string m_drawnCounter;
  bool m_barOnLine = false;  // the cursor sits at the end of a drawn bar
};

}  // namespace corvantide::cli
