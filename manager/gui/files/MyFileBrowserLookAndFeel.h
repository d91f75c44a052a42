#pragma once
// How the manager's file chooser looks: dark panels, light text, the
// manager's gold for what is selected, and folder and bank icons drawn as
// vector paths so that they stay sharp at every window scale.
#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

namespace corvantide {

class MyFileBrowserLookAndFeel : public juce::LookAndFeel_V4 {
 public:
  static constexpr uint32_t kBackground = 0xFF212126;
  static constexpr uint32_t kPanel = 0xFF2E2F33;
  static constexpr uint32_t kText = 0xFFE6E6E6;
  static constexpr uint32_t kAccent = 0xFFB69234;

  MyFileBrowserLookAndFeel();

  const juce::Drawable* getDefaultFolderImage() override;
  const juce::Drawable* getDefaultDocumentFileImage() override;

 private:
  std::unique_ptr<juce::Drawable> folderImage_;
  std::unique_ptr<juce::Drawable> bankImage_;
};

}  // namespace corvantide
