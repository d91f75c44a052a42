// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/flash/MacTerminalView.h"

namespace corvantide::cli {

// The view keeps a reference to screen, so the screen must outlive it; packagePath is the only
// answer runOpenPanel ever gives.
MacTerminalView::MacTerminalView(TerminalScreen& screen, std::string packagePath)
    : screen_(screen), packagePath_(std::move(packagePath)) {}

// The question's buttons are "Exit" (0) and "Continue" (1).
void MacTerminalView::runAlert(const AlertRequest& alert, AlertClosed closed) {
  // Button 0 (Exit) is also what an alert without a question reports, so closed always receives a
  // button number.
  int button = 0;
  // Only an alert with exactly two buttons is asked; any other count is printed, preferring
  // informativeText, and a Warning goes to standard error.
  if (alert.buttons.size() == 2) {
    button = screen_.askContinue(alert.message) ? 1 : 0;
  } else {
    screen_.line(alert.informativeText.empty() ? alert.message : alert.informativeText,
                 alert.style == AlertStyle::Warning);
  }
  // closed may be empty, and the alert is still shown.
  if (closed) closed(button);
}

void MacTerminalView::runOpenPanel(const OpenPanelRequest&, PanelClosed closed) {
  // No panel is shown: it answers at once with the stored path. Unlike runAlert, closed is called
  // without an emptiness check.
  closed(packagePath_);
}

void MacTerminalView::setVersionLabel(const std::string& text) {
  screen_.line(text);
}

void MacTerminalView::setPath(const std::string& text) {
  screen_.line("Package: " + text);
}

void MacTerminalView::setStatus(const std::string& text) {
  screen_.line(text);
}

// The label comes first for each component, then its progress.
void MacTerminalView::setProcessLabel(const std::string& text) {
  screen_.setCounter(text);
}

void MacTerminalView::setProgress(int value) {
  screen_.setPercent(value);
  // Drawn after every setting; drawBar itself skips the redraw when neither the percentage nor the
  // counter changed.
  screen_.drawBar();
}

}  // namespace corvantide::cli
