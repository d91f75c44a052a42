// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The macOS-style update window's controls on the background pattern: the
// version label, five step labels and six message labels (white), the path
// field, the open and refresh buttons and, under them in step 3, what the
// open package holds; the whole run's progress, the progress bar with the
// component and process labels (black, on the light panel), the update
// button and the status field, in a 1126 x 552 window.
//
// Keyboard: Tab goes round the three buttons and the two fields, Space or
// Return presses the focused button, Return elsewhere presses "Open...",
// Escape, Ctrl+Q and Ctrl+W close the window (asking first during an
// update). A .dat file dropped on the window is opened as the open panel
// would open it.
#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <functional>
#include <string>

#include "updater_mac/MacUpdateView.h"
#include "updater_widgets/DarkButton.h"
#include "updater_widgets/PackageDetailsTable.h"
#include "updater_widgets/PercentBar.h"

namespace corvantide {

class MainWindowContent final : public juce::Component, public juce::FileDragAndDropTarget {
 public:
  std::function<void()> onOpen;
  std::function<void()> onRefresh;
  std::function<void()> onUpdate;
  std::function<void()> onClose;
  std::function<void(const std::string& path)> onFileDropped;

  MainWindowContent();

  void setVersionLabel(const std::string& text);
  void setPath(const std::string& text);
  void setComponentLabel(const std::string& text);
  void setProcessLabel(const std::string& text);
  void setStatus(const std::string& text);
  void setProgress(int value);
  void setOverallProgress(const std::string& text);
  void showPackageDetails(const PackageDetails& details);
  void clearPackageDetails();
  void enableButton(MacButton button, bool enabled);
  // Gives the keyboard focus to Open..., Update or Refresh, the first that is
  // enabled, or, during an update, to this content itself, so that keys keep
  // working when an alert closes or the focused button is disabled.
  void focusSensibleControl();
  // InitText's last step: the bar 13 points taller and 6 points down.
  void enlargeProgressBar();

  void paint(juce::Graphics& g) override;
  void resized() override;
  bool keyPressed(const juce::KeyPress& key) override;
  bool isInterestedInFileDrag(const juce::StringArray& files) override;
  void filesDropped(const juce::StringArray& files, int x, int y) override;

  DarkButton& button(MacButton which) { return *buttons_[static_cast<size_t>(which)]; }
  PercentBar& progressBar() { return progress_; }
  juce::TextEditor& pathField() { return path_; }
  juce::TextEditor& statusField() { return status_; }
  juce::Label& versionLabel() { return version_; }
  juce::Label& componentLabel() { return component_; }
  juce::Label& processLabel() { return process_; }
  juce::Label& overallProgress() { return overall_; }
  PackageDetailsTable& detailsTable() { return details_; }
  juce::Viewport& detailsView() { return detailsView_; }
  const std::array<juce::Label, 5>& stepLabels() const { return steps_; }
  const std::array<juce::Label, 6>& messageLabels() const { return messages_; }
  // The light panel behind the progress.
  juce::Rectangle<int> panel() const;

 private:
  juce::Label version_;
  std::array<juce::Label, 5> steps_;
  std::array<juce::Label, 6> messages_;
  juce::TextEditor path_;
  DarkButton open_, refresh_, update_;
  std::array<DarkButton*, 3> buttons_;
  PercentBar progress_;
  juce::Label component_, process_, overall_;
  PackageDetailsTable details_;
  juce::Viewport detailsView_;
  juce::TextEditor status_;
  bool barEnlarged_ = false;
};

}  // namespace corvantide
