// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The application object both update windows share. It reads the command
// line (--simulate, --dump-flash, PACKAGE, a usage error ends the program
// with its message), readies the simulated unit, installs the program's
// font, lets the program open its window, and when the window has closed
// writes the simulated unit's flash into the dump folder.
#include <juce_gui_basics/juce_gui_basics.h>

#include <optional>
#include <ostream>
#include <string>

#include "launch/UnitSimulation.h"

namespace corvantide {

class UpdaterApplication : public juce::JUCEApplication {
 public:
  UpdaterApplication(const char* program, const char* description);

  const juce::String getApplicationVersion() override;
  // A program that keeps to one copy does it with its own lock (mayRun).
  bool moreThanOneInstanceAllowed() override { return true; }

  void initialise(const juce::String&) final;
  void shutdown() final;
  void systemRequestedQuit() final;

  // The usage text that --help prints.
  static std::string usage(const char* program, const char* description);

 protected:
  // Whether this copy may open its window; false ends it at once, silently.
  virtual bool mayRun() { return true; }
  // Opens the window. package: PACKAGE as a whole path, when one was given.
  // The window's closed callback calls quit().
  virtual void openWindow(const UnitSimulation& simulation, const std::optional<std::string>& package,
                          bool fontInstalled) = 0;
  // Asks the open window to close, as its close box does; false when there
  // is none.
  virtual bool closeWindow() = 0;
  // Destroys the window (a running worker stops at its next transfer).
  virtual void destroyWindow() = 0;
  // The window's closed callback: the program ends, with status 1 and a line
  // on standard error when the user stopped a running update.
  void windowClosed(bool stoppedRun);

 private:
  void end(int status, const std::string& text, std::ostream& out);

  const char* program_;
  const char* description_;
  UnitSimulation simulation_;
};

}  // namespace corvantide
