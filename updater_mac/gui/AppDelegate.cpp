// The macOS-style updater's application: it owns the main window. Closing
// the window ends the program here, where no application icon is left to
// bring it back.
#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

#include "updater_mac/MainWindow.h"

namespace corvantide {
namespace {

constexpr const char* kWindowTitle = "CorvantideUpdater";

class MainWindowFrame final : public juce::DocumentWindow {
 public:
  MainWindowFrame()
      : juce::DocumentWindow(kWindowTitle, juce::Colours::black, juce::DocumentWindow::closeButton) {
    setUsingNativeTitleBar(true);
    setResizable(false, false);
    centreWithSize(1126, 552);
    setVisible(true);
  }

  void closeButtonPressed() override { juce::JUCEApplication::getInstance()->systemRequestedQuit(); }
};

class AppDelegate final : public juce::JUCEApplication {
 public:
  const juce::String getApplicationName() override { return kWindowTitle; }
  const juce::String getApplicationVersion() override { return MainWindow::kShortVersion; }

  void initialise(const juce::String&) override { window_ = std::make_unique<MainWindowFrame>(); }
  void shutdown() override { window_.reset(); }

 private:
  std::unique_ptr<MainWindowFrame> window_;
};

}  // namespace
}  // namespace corvantide

START_JUCE_APPLICATION(corvantide::AppDelegate)
