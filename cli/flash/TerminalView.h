#pragma once
// The update window as a terminal shows it: message boxes are printed lines
// (error boxes on standard error), the edition prompt asks on standard input
// or is answered by a policy, the progress bar is one live line per component
// with the counter, and the note is a line of its own.
#include <condition_variable>
#include <deque>
#include <mutex>
#include <string>

#include "cli/flash/TerminalScreen.h"
#include "updater_win/CorvantideUpdateEx.h"

namespace corvantide::cli {

class TerminalView : public UpdateWindowView {
 public:
  TerminalView(TerminalScreen& screen, std::string packagePath);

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
  TerminalScreen& screen_;
  std::string packagePath_;

  std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<std::pair<int, int>> posted_;
};

}  // namespace corvantide::cli
