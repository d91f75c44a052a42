// corvantide-updater-mac: the macOS-style updater's application. It reads
// its command line, shows the main window and ends when the window closes
// (here no application icon is left to bring it back).
#include <juce_gui_basics/juce_gui_basics.h>

#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "launch/WindowCommandLine.h"
#include "program/JuceProgramMain.h"
#include "updater_mac/UsbServices.h"
#include "updater_mac/gui/MacUpdaterWindow.h"
#include "updater_widgets/UpdaterFont.h"

namespace corvantide {

constexpr const char* kProgram = "corvantide-updater-mac";
constexpr const char* kDescription =
    "Opens the macOS-style Corvantide Updater window, with the macOS updater's\n"
    "USB link: connect the unit in its update mode, open a package (.dat) and\n"
    "press Update. PACKAGE, or a .dat file dropped on the window, is opened as\n"
    "Open... would open it.\n";

namespace {

class AppDelegate final : public juce::JUCEApplication {
 public:
  const juce::String getApplicationName() override { return "CorvantideUpdater"; }
  const juce::String getApplicationVersion() override { return MainWindow::kShortVersion; }
  // Several instances may run at once.
  bool moreThanOneInstanceAllowed() override { return true; }

  // Help and errors end through end(), which quits before any window is made, so window_ stays
  // null.
  void initialise(const juce::String&) override {
    std::vector<std::string> args;
    for (const juce::String& arg : getCommandLineParameterArray()) args.push_back(arg.toStdString());
    WindowCommandLine line = ReadWindowCommandLine(args);
    // Help prints the usage to stdout and ends with status 0; bad arguments print to stderr and
    // end with 1.
    if (line.help) return end(0, WindowUsage(kProgram, kDescription), std::cout);
    if (!line.error.empty()) return end(1, std::string(kProgram) + ": " + line.error + "\n", std::cerr);
    simulation_ = std::move(line.simulation);
    // A simulation that cannot be prepared also ends with status 1.
    if (std::string error; !simulation_.prepare(error)) {
      return end(1, std::string(kProgram) + ": " + error + "\n", std::cerr);
    }
    // The macOS build draws with its system's face; here the program's own
    // stands in, or JUCE's default when it cannot be read.
    UpdaterFont::install();

    MainWindow::Services services = UsbServices();
    // The simulation gets the USB links and unit count as its alternatives and returns the ones
    // the window uses.
    services.links = simulation_.linksOr(services.links);
    services.countUnits = simulation_.unitCountOr(services.countUnits);
    // The window calls this when it has closed, which ends the application.
    window_ = std::make_unique<MacUpdaterWindow>(std::move(services), [] { quit(); });
    // A package given on the command line is resolved against the current directory to a full path
    // before the window opens it.
    if (line.package) {
      window_->open(juce::File::getCurrentWorkingDirectory()
                        .getChildFile(juce::String::fromUTF8(line.package->c_str()))
                        .getFullPathName()
                        .toStdString());
    }
  }

  void shutdown() override {
    // The window is destroyed before the simulation is dumped; a failed dump turns the exit status
    // into 1.
    window_.reset();
    if (std::string error; !simulation_.dump(error)) {
      std::cerr << kProgram << ": " << error << "\n";
      setApplicationReturnValue(1);
    }
  }

  // With a window, quitting goes through its close, which may ask about a running update first;
  // without one, the application quits at once.
  void systemRequestedQuit() override {
    if (window_) {
      window_->close();
    } else {
      quit();
    }
  }

 private:
  void end(int status, const std::string& text, std::ostream& out) {
    out << text << std::flush;
    setApplicationReturnValue(status);
    quit();
  }

  UnitSimulation simulation_;
  std::unique_ptr<MacUpdaterWindow> window_;
};

}  // namespace
}  // namespace corvantide

JUCE_CREATE_APPLICATION_DEFINE(corvantide::AppDelegate)

int main(int argc, char* argv[]) {
  // main hands the arguments, the program name and the usage text to RunJuceProgram, which returns
  // the exit status.
  return corvantide::RunJuceProgram(argc, argv, corvantide::kProgram,
                                    corvantide::WindowUsage(corvantide::kProgram, corvantide::kDescription));
}
