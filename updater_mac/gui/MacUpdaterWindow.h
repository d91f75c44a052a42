// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The macOS-style update window as the program shows it: its controls in a
// window of their own, the alerts and the open panel, with the window logic
// (MacUpdateFlow) behind them. The worker's calls for the main thread arrive
// through the logic's queue, which this window drains on the message thread
// when the worker wakes it.
#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>
#include <string>

#include "updater_mac/MacUpdateFlow.h"
#include "updater_mac/gui/MainWindowContent.h"
#include "updater_widgets/BoxWindow.h"

namespace corvantide {

class MacUpdaterWindow final : private juce::AsyncUpdater {
 public:
  // services.wakeWindow is this window's own. closed: the window was closed
  // (its close box, Escape, Ctrl+Q; during an update after the user chose
  // Stop): the program ends, with a failure status when a run was stopped;
  // the worker has been told to stop and nothing waited for it.
  MacUpdaterWindow(MacUpdateFlow::Services services, std::function<void(bool stoppedRun)> closed);
  ~MacUpdaterWindow() override;

  // A package named on the command line or dropped on the window: the open
  // flow from the chosen file on. False when opening is not allowed now.
  bool open(const std::string& path);
  // As the close box does: during an update, after asking.
  void close();

  juce::DocumentWindow& window() { return *window_; }
  MainWindowContent& content() { return *content_; }
  BoxQueue& boxes() { return boxes_; }
  MacUpdateFlow& logic() { return *logic_; }

 private:
  class View;

  void handleAsyncUpdate() override;
  void closeNow(bool stoppedRun);

  std::function<void(bool stoppedRun)> closed_;
  MainWindowContent* content_;
  std::unique_ptr<juce::DocumentWindow> window_;
  BoxQueue boxes_;
  std::unique_ptr<View> view_;
  std::unique_ptr<MacUpdateFlow> logic_;
  bool closing_ = false;
};

}  // namespace corvantide
