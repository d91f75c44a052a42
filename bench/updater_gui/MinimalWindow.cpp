// SPDX-License-Identifier: GPL-3.0-or-later
// The smallest JUCE window, built as the updater windows are: the yardstick
// of first_frame_bench. It fills itself with one colour.
#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

namespace {

class Fill final : public juce::Component {
 public:
  // 768 by 405 pixels is the content's size; the window below sizes itself from it.
  Fill() { setSize(768, 405); }
  // Fills the whole component with one opaque colour, so nothing else is drawn.
  void paint(juce::Graphics& g) override { g.fillAll(juce::Colour(0xFF336699)); }
};

class MinimalWindow final : public juce::DocumentWindow {
 public:
  MinimalWindow() : juce::DocumentWindow("Minimal JUCE window", juce::Colours::black, closeButton) {
    setUsingNativeTitleBar(true);
    // The window takes ownership of the component and, with true, resizes itself to fit it, so the
    // next line centres it at the size the content gave.
    setContentOwned(new Fill(), true);
    centreWithSize(getWidth(), getHeight());
    setVisible(true);
  }
  // Closing the window asks the application to quit, which leads JUCE to call shutdown, where the
  // window is destroyed.
  void closeButtonPressed() override { juce::JUCEApplication::getInstance()->systemRequestedQuit(); }
};

class MinimalApp final : public juce::JUCEApplication {
 public:
  const juce::String getApplicationName() override { return "Minimal JUCE window"; }
  const juce::String getApplicationVersion() override { return "1.0"; }
  // The window is created once JUCE has started, not when the application object is built.
  void initialise(const juce::String&) override { window_ = std::make_unique<MinimalWindow>(); }
  // Destroys the window in shutdown, while JUCE is still running.
  void shutdown() override { window_.reset(); }

 private:
  std::unique_ptr<MinimalWindow> window_;
};

}  // namespace

// The macro provides the program's entry point, which creates MinimalApp and runs JUCE's message
// loop.
START_JUCE_APPLICATION(MinimalApp)
