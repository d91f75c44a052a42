#include "cli/flash/TerminalView.h"

#include <chrono>

namespace corvantide::cli {

TerminalView::TerminalView(TerminalScreen& screen, std::string packagePath)
    : m_screen(screen), m_packagePath(std::move(packagePath)) {}

int TerminalView::ShowMessageBox(const std::string& text, bool errorColour, bool choice) {
  if (choice) return m_screen.askContinue(text) ? 0 : 1;
  m_screen.line(text, errorColour);
  return 0;
}

std::optional<std::string> TerminalView::showOpenFileDialog(const OpenFileDialog&) {
  return m_packagePath;
}

void TerminalView::setVersionLabel(const std::string& text) {
  m_screen.line(text);
}

void TerminalView::setPath(const std::string& text) {
  m_screen.line("Package: " + text);
}

// The window sets the bar, then the counter, for every report: the bar is
// drawn once both are in, so a new component's 0 % never lands on the line of
// the one before.
void TerminalView::setProgress(int percent) {
  m_screen.setPercent(percent);
}

void TerminalView::setCounter(const std::string& text) {
  m_screen.setCounter(text);
  m_screen.drawBar();
}

void TerminalView::showNote(std::string_view text) {
  m_screen.line("Note: " + std::string(text));
}

void TerminalView::postMessage(int message, int wParam) {
  {
    const std::lock_guard lock(m_mutex);
    m_posted.push_back({message, wParam});
  }
  m_wake.notify_one();
}

void TerminalView::pump(CorvantideUpdateEx& window) {
  for (;;) {
    std::unique_lock lock(m_mutex);
    m_wake.wait_for(lock, std::chrono::milliseconds(20), [&] { return !m_posted.empty(); });
    if (m_posted.empty()) {
      if (window.updateRunning()) continue;
      lock.unlock();
      window.waitForWorker();
      lock.lock();
      if (m_posted.empty()) {
        m_screen.finish();
        return;
      }
    }
    const auto [message, wParam] = m_posted.front();
    m_posted.pop_front();
    lock.unlock();
    window.onWindowMessage(message, wParam);
  }
}

}  // namespace corvantide::cli
