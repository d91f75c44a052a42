// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/flash/TerminalView.h"

#include "cli/flash/Text.h"

namespace corvantide::cli {

TerminalView::TerminalView(TerminalScreen& screen, std::string packagePath)
    : screen_(screen), packagePath_(std::move(packagePath)) {}

void TerminalView::ShowMessageBox(const std::string& text, bool errorColour, bool choice, BoxClosed closed) {
  PromptAnswer answer = PromptAnswer::Continue;
  if (choice) {
    answer = screen_.askContinue(text) ? PromptAnswer::Continue : PromptAnswer::Exit;
  } else {
    screen_.line(text, errorColour);
  }
  if (closed) closed(answer);
}

void TerminalView::showOpenFileDialog(const OpenFileDialog&, FileChosen chosen) {
  chosen(packagePath_);
}

void TerminalView::showPackageDetails(const PackageDetails& details) {
  for (const std::string& line : DetailLines(details)) screen_.line(Printable(line));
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

}  // namespace corvantide::cli
