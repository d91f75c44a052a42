// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The update window as a terminal shows it: message boxes are printed lines
// (error boxes on standard error), the edition prompt asks on standard input
// or is answered by a policy, the progress bar is one live line per component
// with the counter, and the note is a line of its own. Boxes and the file
// dialog answer at once; the program's main thread is the window's thread
// and runs the window's queue (UpdateWindowLogic::runUntilIdle).
#include <string>

#include "cli/flash/TerminalScreen.h"
#include "updater_win/UpdateWindowLogic.h"

namespace corvantide::cli {

class TerminalView : public UpdateWindowView {
 public:
  TerminalView(TerminalScreen& screen, std::string packagePath);

  void ShowMessageBox(const std::string& text, bool errorColour, bool choice, BoxClosed closed) override;
  void showOpenFileDialog(const OpenFileDialog& dialog, FileChosen chosen) override;
  // A terminal run is stopped by its signal, never by closing a window.
  void askToStop(const std::string&, std::function<void(bool)> answered) override { answered(false); }
  void showPackageDetails(const PackageDetails& details) override;
  void setVersionLabel(const std::string& text) override;
  void setPath(const std::string& text) override;
  void setProgress(int percent) override;
  void setCounter(const std::string& text) override;
  // The terminal's bar line carries the counter; the whole run's bytes
  // are the lines of the components themselves.
  void setOverallProgress(const std::string&) override {}
  void showNote(std::string_view text) override;
  void hideNote() override {}
  void enableButton(WindowButton, bool) override {}

 private:
  TerminalScreen& screen_;
  std::string packagePath_;
};

}  // namespace corvantide::cli
