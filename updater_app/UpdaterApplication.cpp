// SPDX-License-Identifier: GPL-3.0-or-later
#include "updater_app/UpdaterApplication.h"

#include <iostream>
#include <vector>

#include "launch/WindowCommandLine.h"
#include "program/ProgramOptions.h"
#include "updater_widgets/UpdaterFont.h"

namespace corvantide {

UpdaterApplication::UpdaterApplication(const char* program, const char* description)
    : program_(program), description_(description) {}

const juce::String UpdaterApplication::getApplicationVersion() {
  return juce::String(std::string(ProjectVersion()));
}

std::string UpdaterApplication::usage(const char* program, const char* description) {
  return WindowUsage(program, description);
}

// The steps run in a fixed order: help, usage error, mayRun, simulation, font, package, window.
// Each early exit goes through end(), which sets the status and quits before any window exists.
void UpdaterApplication::initialise(const juce::String&) {
  std::vector<std::string> args;
  for (const juce::String& arg : getCommandLineParameterArray()) args.push_back(arg.toStdString());
  WindowCommandLine line = ReadWindowCommandLine(args);
  // --help is answered before mayRun, so even a second copy prints the usage and ends with status
  // 0.
  if (line.help) return end(0, usage(program_, description_), std::cout);
  if (!line.error.empty()) return end(1, std::string(program_) + ": " + line.error + "\n", std::cerr);
  if (!mayRun()) return end(0, "", std::cout);

  simulation_ = std::move(line.simulation);
  // The simulation is readied before the window opens, because openWindow takes its links and unit
  // count from it.
  if (std::string error; !simulation_.prepare(error)) {
    return end(1, std::string(program_) + ": " + error + "\n", std::cerr);
  }
  const bool fontInstalled = UpdaterFont::install();
  // As a file dialog gives it: the whole path.
  std::optional<std::string> package;
  // The argument is read as UTF-8 and resolved against the working directory. For example,
  // "fw.dat" given in /home/u becomes /home/u/fw.dat, while an absolute path stays as it is.
  if (line.package) {
    package = juce::File::getCurrentWorkingDirectory()
                  .getChildFile(juce::String::fromUTF8(line.package->c_str()))
                  .getFullPathName()
                  .toStdString();
  }
  openWindow(simulation_, package, fontInstalled);
}

// The window, and with it any worker, goes first, so the simulated flash is dumped only after the
// last write. A failed dump sets status 1, even after a good run.
void UpdaterApplication::shutdown() {
  destroyWindow();
  if (std::string error; !simulation_.dump(error)) {
    std::cerr << program_ << ": " << error << "\n";
    setApplicationReturnValue(1);
  }
}

// A system quit goes through the window's own close path, so a running update is asked about
// first. With no window, the program quits at once.
void UpdaterApplication::systemRequestedQuit() {
  if (!closeWindow()) quit();
}

// A normal close quits and keeps whatever return value was already set. Only a stopped run adds
// status 1 and the line on standard error.
void UpdaterApplication::windowClosed(bool stoppedRun) {
  if (!stoppedRun) return quit();
  end(1,
      std::string(program_) +
          ": the update was stopped; the Corvantide is half-written and stays in update mode.\n",
      std::cerr);
}

void UpdaterApplication::end(int status, const std::string& text, std::ostream& out) {
  out << text << std::flush;
  setApplicationReturnValue(status);
  quit();
}

}  // namespace corvantide
