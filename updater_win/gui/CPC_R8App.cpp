// The Windows-style updater's application object: it shows the update window
// and ends the program when that window closes.
#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

#include "updater_win/UpdaterInfo.h"

namespace corvantide {
namespace {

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

START_JUCE_APPLICATION(corvantide::CPC_R8App)
