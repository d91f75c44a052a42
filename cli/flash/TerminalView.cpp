#include "cli/flash/TerminalView.h"

#include <chrono>

namespace corvantide::cli {

TerminalView::TerminalView(TerminalScreen& screen, std::string packagePath)
    : screen_(screen), packagePath_(std::move(packagePath)) {}

int TerminalView::ShowMessageBox(const std::string& text, bool errorColour, bool choice) {
  if (choice) return screen_.askContinue(text) ? 0 : 1;
  screen_.line(text, errorColour);
  return 0;
}

std::optional<std::string> TerminalView::showOpenFileDialog(const OpenFileDialog&) {
  return packagePath_;
}

void TerminalView::setVersionLabel(const std::string& text) {
  screen_.line(text);
}

void TerminalView::setPath(const std::string& text) {
  screen_.line("Package: " + text);
}

// The window sets the bar, then the counter, for every report: the bar is
// drawn once both are in, so a new component's 0 % never lands on the line of
// the one before.
void TerminalView::setProgress(int percent) {
  screen_.setPercent(percent);
}

void TerminalView::setCounter(const std::string& text) {
  screen_.setCounter(text);
  screen_.drawBar();
}

void TerminalView::showNote(std::string_view text) {
  screen_.line("Note: " + std::string(text));
}

void TerminalView::postMessage(int message, int wParam) {
  {
    const std::lock_guard lock(mutex_);
    posted_.push_back({message, wParam});
  }
  wake_.notify_one();
}

void TerminalView::pump(CorvantideUpdateEx& window) {
  for (;;) {
    std::unique_lock lock(mutex_);
    wake_.wait_for(lock, std::chrono::milliseconds(20), [&] { return !posted_.empty(); });
    if (posted_.empty()) {
      if (window.updateRunning()) continue;
      lock.unlock();
      window.waitForWorker();
      lock.lock();
      if (posted_.empty()) {
        screen_.finish();
        return;
      }
    }
    const auto [message, wParam] = posted_.front();
    posted_.pop_front();
    lock.unlock();
    window.onWindowMessage(message, wParam);
  }
}

}  // namespace corvantide::cli
