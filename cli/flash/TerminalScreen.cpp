#include "cli/flash/TerminalScreen.h"

namespace corvantide::cli {
namespace {

constexpr int kBarWidth = 40;

}  // namespace

TerminalScreen::TerminalScreen(std::ostream& out, std::ostream& err, std::istream& in, PromptPolicy policy,
                               bool liveBar)
    : m_out(out), m_err(err), m_in(in), m_policy(policy), m_liveBar(liveBar) {}

void TerminalScreen::endBarLine() {
  if (!m_barOnLine) return;
  m_out << "\n";
  m_barOnLine = false;
  // A bar interrupted by a message starts afresh below it.
  m_drawnPercent = -1;
}

void TerminalScreen::printLine(std::ostream& stream, std::string_view text) {
  endBarLine();
  m_out.flush();
  stream << text << "\n";
  stream.flush();
}

void TerminalScreen::line(std::string_view text, bool error) {
  const std::lock_guard lock(m_mutex);
  printLine(error ? m_err : m_out, text);
}

bool TerminalScreen::askContinue(const std::string& text) {
  const std::lock_guard lock(m_mutex);
  switch (m_policy) {
    case PromptPolicy::Continue:
      printLine(m_out, text + " [Continue: --yes]");
      return true;
    case PromptPolicy::Exit:
      printLine(m_out, text + " [Exit: no terminal to ask; --yes continues]");
      return false;
    case PromptPolicy::Ask:
      break;
  }
  endBarLine();
  m_out << text << " Continue or Exit? [c/E] " << std::flush;
  std::string answer;
  if (!std::getline(m_in, answer)) return false;
  return answer == "c" || answer == "C" || answer == "continue" || answer == "Continue";
}

void TerminalScreen::setPercent(int percent) {
  const std::lock_guard lock(m_mutex);
  m_percent = percent;
}

void TerminalScreen::setCounter(const std::string& counter) {
  const std::lock_guard lock(m_mutex);
  m_counter = counter;
}

void TerminalScreen::drawBar() {
  const std::lock_guard lock(m_mutex);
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

void TerminalScreen::finish() {
  const std::lock_guard lock(m_mutex);
  endBarLine();
}

}  // namespace corvantide::cli
