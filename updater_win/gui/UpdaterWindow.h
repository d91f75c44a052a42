// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The Windows-style update window as the program shows it: the dialog in a
// fixed-size window of its own, its message boxes, the About box and the
// file chooser, with the window logic (UpdateWindowLogic) behind them. The
// logic's calls for the window arrive through its queue, which this window
// drains on the message thread when the worker wakes it.
#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "package/Alert.h"
#include "updater_widgets/BoxWindow.h"
#include "updater_win/UpdateWindowLogic.h"
#include "updater_win/gui/UpdateDialog.h"

namespace corvantide {

class UpdaterWindow final : private juce::AsyncUpdater {
 public:
  struct Setup {
    std::function<LinkFactory(Alert linkAlert)> makeLinks;
    std::function<void(const std::string& text)> log;
    // The window was closed (Escape, the close box, the menu; during an
    // update after the user chose Stop): the program ends, with a failure
    // status when a run was stopped. The worker has been told to stop;
    // nothing has waited for it.
    std::function<void(bool stoppedRun)> closed;
  };

  explicit UpdaterWindow(Setup setup);
  // Waits only for a running worker's transfer under way.
  ~UpdaterWindow() override;

  // A package named on the command line or dropped on the window: the
  // select-file flow from the chosen file on. False when selecting is not
  // allowed now (an update or a question is under way).
  bool choose(const std::string& path);
  void showAbout();
  // A box with OK, as the program's start-up shows them.
  void showMessage(const std::string& text);
  // As the close box does: during an update, after asking.
  void close();

  juce::DocumentWindow& window() { return *window_; }
  UpdateDialog& dialog() { return *dialog_; }
  BoxQueue& boxes() { return boxes_; }
  UpdateWindowLogic& logic() { return *logic_; }

 private:
  class View;
  class SleepUntilClosed;

  void handleAsyncUpdate() override;
  void closeNow(bool stoppedRun);

  Setup setup_;
  UpdateDialog* dialog_;
  std::unique_ptr<juce::DocumentWindow> window_;
  BoxQueue boxes_;
  std::unique_ptr<View> view_;
  std::shared_ptr<SleepUntilClosed> sleep_;
  std::unique_ptr<UpdateWindowLogic> logic_;
  bool closing_ = false;
};

}  // namespace corvantide
