// corvantide-updater: the Windows-style updater's application object. It
// reads its command line, keeps to one copy at a time, installs the
// program's font, shows the update window and ends when the window closes.
#include <juce_gui_basics/juce_gui_basics.h>

#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "engine/links/UsbLinks.h"
#include "launch/WindowCommandLine.h"
#include "program/JuceProgramMain.h"
#include "updater_widgets/UpdaterFont.h"
#include "updater_win/SingleInstance.h"
#include "updater_win/UpdaterInfo.h"
#include "updater_win/UpdaterLog.h"
#include "updater_win/gui/UpdaterWindow.h"

namespace corvantide {

constexpr const char* kProgram = "corvantide-updater";
constexpr const char* kDescription =
    "Opens the Corvantide Updater window: connect the unit in its update mode,\n"
    "select a package (.dat) and press START UPDATE. PACKAGE, or a .dat file\n"
    "dropped on the window, is selected as SELECT DAT FILE would select it.\n"
    "The window menu (the button at its top left, Alt+Space) and F1 open the\n"
    "About box.\n";

namespace {

class CPC_R8App final : public juce::JUCEApplication {
 public:
  const juce::String getApplicationName() override { return kApplicationName; }
  const juce::String getApplicationVersion() override { return kUpdaterVersion; }
  // One copy at a time is kept by the program's own named lock
  // "Corvantide_Updater_Mutex" (SingleInstance), not by JUCE's.
  bool moreThanOneInstanceAllowed() override { return true; }

  void initialise(const juce::String&) override {
    std::vector<std::string> args;
    for (const juce::String& arg : getCommandLineParameterArray()) args.push_back(arg.toStdString());
    WindowCommandLine line = ReadWindowCommandLine(args);
    if (line.help) return end(0, WindowUsage(kProgram, kDescription), std::cout);
    if (!line.error.empty()) return end(1, std::string(kProgram) + ": " + line.error + "\n", std::cerr);

    // One copy at a time: a second one ends here, silently, and leaves the
    // first untouched. The lock is held until the process ends.
    instance_ = std::make_unique<SingleInstance>();
    if (instance_->alreadyRunning()) return end(0, "", std::cout);

    simulation_ = std::move(line.simulation);
    if (std::string error; !simulation_.prepare(error)) {
      return end(1, std::string(kProgram) + ": " + error + "\n", std::cerr);
    }
    const bool fontInstalled = UpdaterFont::install();

    UpdaterWindow::Setup setup;
    setup.makeLinks = [this](const Alert& linkAlert) { return simulation_.linksOr(makeUsbLinks(linkAlert)); };
    setup.log = AppendToLog;
    setup.closed = [] { quit(); };
    window_ = std::make_unique<UpdaterWindow>(std::move(setup));
    if (!fontInstalled) window_->showMessage("InstallResourceFont function fails");
    // As a file dialog gives it: the whole path.
    if (line.package) {
      window_->choose(juce::File::getCurrentWorkingDirectory()
                          .getChildFile(juce::String::fromUTF8(line.package->c_str()))
                          .getFullPathName()
                          .toStdString());
    }
  }

  void shutdown() override {
    // The worker, if one runs, stops at its next transfer; the simulated
    // unit's flash is written after it.
    window_.reset();
    if (std::string error; !simulation_.dump(error)) {
      std::cerr << kProgram << ": " << error << "\n";
      setApplicationReturnValue(1);
    }
  }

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

  std::unique_ptr<SingleInstance> instance_;
  UnitSimulation simulation_;
  std::unique_ptr<UpdaterWindow> window_;
};

}  // namespace
}  // namespace corvantide

JUCE_CREATE_APPLICATION_DEFINE(corvantide::CPC_R8App)

int main(int argc, char* argv[]) {
  return corvantide::RunJuceProgram(argc, argv, corvantide::kProgram,
                                    corvantide::WindowUsage(corvantide::kProgram, corvantide::kDescription));
}
