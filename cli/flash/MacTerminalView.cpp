#include "cli/flash/MacTerminalView.h"

namespace corvantide::cli {

MacTerminalView::MacTerminalView(TerminalScreen& screen, std::string packagePath)
    : m_screen(screen), m_packagePath(std::move(packagePath)) {}

// The question's buttons are "Exit" (0) and "Continue" (1).
int MacTerminalView::runAlert(const AlertRequest& alert) {
  if (alert.buttons.size() == 2) return m_screen.askContinue(alert.message) ? 1 : 0;
  m_screen.line(alert.informativeText.empty() ? alert.message : alert.informativeText,
                alert.style == AlertStyle::Warning);
  return 0;
}

std::optional<std::string> MacTerminalView::runOpenPanel(const OpenPanelRequest&) {
  return m_packagePath;
}

void MacTerminalView::setVersionLabel(const std::string& text) {
  m_screen.line(text);
}

void MacTerminalView::setPath(const std::string& text) {
  m_screen.line("Package: " + text);
}

void MacTerminalView::setStatus(const std::string& text) {
  m_screen.line(text);
}

// The label comes first for each component, then its progress.
void MacTerminalView::setProcessLabel(const std::string& text) {
  m_screen.setCounter(text);
}

void MacTerminalView::setProgress(int value) {
  m_screen.setPercent(value);
  m_screen.drawBar();
}

}  // namespace corvantide::cli
