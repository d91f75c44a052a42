// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// How the manager's file chooser looks: the dialogs' look (dark panels, the
// shared font, the accent for what is selected), with folder and bank icons
// drawn as vector paths so that they stay sharp at every window scale.
#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

#include "manager/gui/looks/AlertLookAndFeel.h"

namespace corvantide {

class BankFileListLook : public AlertLookAndFeel {
 public:
  BankFileListLook();

  const juce::Drawable* getDefaultFolderImage() override;
  const juce::Drawable* getDefaultDocumentFileImage() override;
  // As JUCE lays it out, with room for the whole name-box label.
  void layoutFileBrowserComponent(juce::FileBrowserComponent& browser,
                                  juce::DirectoryContentsDisplayComponent* fileList,
                                  juce::FilePreviewComponent* preview, juce::ComboBox* currentPath,
                                  juce::TextEditor* filenameBox, juce::Button* goUp) override;

 private:
  std::unique_ptr<juce::Drawable> folderImage_;
  std::unique_ptr<juce::Drawable> bankImage_;
};

}  // namespace corvantide
