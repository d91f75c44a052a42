// The Windows-style updater's application object: it shows the update window
// and ends the program when that window closes.
#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

#include "program/JuceProgramMain.h"
#include "updater_win/UpdaterInfo.h"

namespace corvantide {
namespace {

constexpr const char* kUsage =
    "usage: corvantide-updater [--help | --version]\n"
    "\n"
    "Opens the update window, which writes a firmware package into a Corvantide\n"
    "in its update mode over USB.\n"
    "\n"
    "  -h, --help  show this text\n"
    "  --version   show the program's name and version\n";

class UpdateWindow final : public juce::DocumentWindow {
 public:
  UpdateWindow()
      : juce::DocumentWindow(kApplicationName, juce::Colours::black, juce::DocumentWindow::closeButton) {
    setUsingNativeTitleBar(true);
    setResizable(false, false);
    centreWithSize(768, 404);
    setVisible(true);
  }

  void closeButtonPressed() override { juce::JUCEApplication::getInstance()->systemRequestedQuit(); }
};

class CPC_R8App final : public juce::JUCEApplication {
 public:
  const juce::String getApplicationName() override { return kApplicationName; }
  const juce::String getApplicationVersion() override { return kUpdaterVersion; }

  void initialise(const juce::String&) override { window_ = std::make_unique<UpdateWindow>(); }
  void shutdown() override { window_.reset(); }

 private:
  std::unique_ptr<UpdateWindow> window_;
};

}  // namespace
}  // namespace corvantide

JUCE_CREATE_APPLICATION_DEFINE(corvantide::CPC_R8App)

int main(int argc, char* argv[]) {
  return corvantide::RunJuceProgram(argc, argv, "corvantide-updater", corvantide::kUsage);
}
