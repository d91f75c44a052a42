#include "cli/flash/TerminalView.h"

#include <chrono>
#include <cstdio>

namespace corvantide::cli {
namespace {

constexpr int kBarWidth = 40;

}  // namespace

TerminalView::TerminalView(std::ostream& out, std::ostream& err, std::istream& in, std::string packagePath,
                           PromptPolicy policy, bool liveBar)
    : m_out(out),
      m_err(err),
      m_in(in),
      m_packagePath(std::move(packagePath)),
      m_policy(policy),
      m_liveBar(liveBar) {}

void TerminalView::endBarLine() {
  if (!m_barOnLine) return;
  m_out << "\n";
  m_barOnLine = false;
  // A bar interrupted by a message starts afresh below it.
  m_drawnPercent = -1;
}

void TerminalView::printLine(std::ostream& stream, std::string_view text) {
  endBarLine();
  m_out.flush();
  stream << text << "\n";
  stream.flush();
}

int TerminalView::ShowMessageBox(const std::string& text, bool errorColour, bool choice) {
  const std::lock_guard lock(m_mutex);
  if (!choice) {
    printLine(errorColour ? m_err : m_out, text);
    return 0;
  }
  switch (m_policy) {
    case PromptPolicy::Continue:
      printLine(m_out, text + " [Continue: --yes]");
      return 0;
    case PromptPolicy::Exit:
      printLine(m_out, text + " [Exit: no terminal to ask; --yes continues]");
      return 1;
    case PromptPolicy::Ask:
      break;
  }
  endBarLine();
  m_out << text << " Continue or Exit? [c/E] " << std::flush;
  std::string answer;
  if (!std::getline(m_in, answer)) return 1;
  return answer == "c" || answer == "C" || answer == "continue" || answer == "Continue" ? 0 : 1;
}

std::optional<std::string> TerminalView::showOpenFileDialog(const OpenFileDialog&) {
  return m_packagePath;
}

void TerminalView::setVersionLabel(const std::string& text) {
  const std::lock_guard lock(m_mutex);
  printLine(m_out, text);
}

void TerminalView::setPath(const std::string& text) {
  const std::lock_guard lock(m_mutex);
  printLine(m_out, "Package: " + text);
}

// The window sets the bar, then the counter, for every report: the bar is
// drawn once both are in, so a new component's 0 % never lands on the line of
// the one before.
void TerminalView::setProgress(int percent) {
  const std::lock_guard lock(m_mutex);
  m_percent = percent;
}

void TerminalView::setCounter(const std::string& text) {
  const std::lock_guard lock(m_mutex);
  if (text != m_counter) m_counter = text;
  drawBar();
}

void TerminalView::drawBar() {
  if (m_counter.empty() || (m_percent == m_drawnPercent && m_counter == m_drawnCounter)) return;
  if (m_liveBar && m_counter != m_drawnCounter) endBarLine();
  m_drawnPercent = m_percent;
  m_drawnCounter = m_counter;
  const int percent = m_percent < 0 ? 0 : m_percent > 100 ? 100 : m_percent;
  if (!m_liveBar) {
    if (percent == 100) m_out << "[" << m_counter << "] 100%\n" << std::flush;
    return;
  }
  const int filled = percent * kBarWidth / 100;
  m_out << "\r[" << m_counter << "] [" << std::string(static_cast<size_t>(filled), '#')
        << std::string(static_cast<size_t>(kBarWidth - filled), '.') << "] " << percent << "%" << std::flush;
  m_barOnLine = true;
}

void TerminalView::showNote(std::string_view text) {
  const std::lock_guard lock(m_mutex);
  printLine(m_out, "Note: " + std::string(text));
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
        endBarLine();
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
