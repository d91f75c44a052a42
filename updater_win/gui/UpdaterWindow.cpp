// SPDX-License-Identifier: GPL-3.0-or-later
#include "updater_win/gui/UpdaterWindow.h"

#include <chrono>
#include <condition_variable>
#include <mutex>

#include "updater_widgets/PackageChooser.h"
#include "updater_widgets/UpdaterFrame.h"
#include "updater_win/UpdaterInfo.h"
#include "updater_win/gui/AboutBox.h"
#include "updater_win/gui/PackageDetailsBox.h"
#include "updater_win/gui/UpdaterMessageBox.h"
#include "window_icon/ProgramIcon.h"

namespace corvantide {

// The pause before the note is hidden, on the worker's thread; it ends
// early when the window closes, so that closing never waits for it.
class UpdaterWindow::SleepUntilClosed {
 public:
  // Waits up to the given time and returns early once close() has run. The predicate also covers
  // spurious wakeups and a close that came before the wait began.
  void sleep(int milliseconds) {
    std::unique_lock lock(mutex_);
    changed_.wait_for(lock, std::chrono::milliseconds(milliseconds), [this] { return closed_; });
  }
  // The flag is set under the lock before the notify, so a sleeper cannot miss it between testing
  // the flag and starting to wait.
  void close() {
    {
      const std::lock_guard lock(mutex_);
      closed_ = true;
    }
    changed_.notify_all();
  }

 private:
  std::mutex mutex_;
  std::condition_variable changed_;
  bool closed_ = false;
};

// Carries out the logic's view calls on the dialog and the box queue. Boxes are shown without
// waiting, and their answers come back later through the given callbacks.
class UpdaterWindow::View final : public UpdateWindowView {
 public:
  View(UpdateDialog& dialog, BoxQueue& boxes) : dialog_(dialog), boxes_(boxes) {}

  // The next file dialog answers with this path at once, as if it had been
  // chosen in it.
  void preselect(std::string path) { preselected_ = std::move(path); }
  void forgetPreselected() { preselected_.reset(); }

  // Every answer but kContinue, including the kExit that Escape and the close box give, is
  // reported as PromptAnswer::Exit. An empty callback is allowed and skipped.
  void ShowMessageBox(const std::string& text, bool errorColour, bool choice, BoxClosed closed) override {
    boxes_.show(
        kApplicationName,
        std::make_unique<UpdaterMessageBox>(juce::String::fromUTF8(text.c_str()), errorColour, choice),
        [closed = std::move(closed)](int answer) {
          if (closed)
            closed(answer == UpdaterMessageBox::kContinue ? PromptAnswer::Continue : PromptAnswer::Exit);
        });
  }

  void showOpenFileDialog(const OpenFileDialog& dialog, FileChosen chosen) override {
    // A preselected path answers only once. It is reset after the move because a moved-from
    // optional still holds a value, and the next call must open the chooser again.
    if (preselected_) {
      std::optional<std::string> path = std::move(preselected_);
      preselected_.reset();
      chosen(std::move(path));
      return;
    }
    std::vector<PackageChooser::Filter> filters;
    // "*.*" means every file there, with or without a dot.
    for (const auto& [description, pattern] : dialog.filters)
      filters.push_back({description, pattern == "*.*" ? "*" : pattern});
    const juce::File current(juce::String::fromUTF8(path_.c_str()));
    // The chooser opens in the folder of the last path given to setPath. It opens in the home
    // folder when there is no path or that folder is not a directory.
    const juce::File folder =
        current.getParentDirectory().isDirectory() && current.getFullPathName().isNotEmpty()
            ? current.getParentDirectory()
            : juce::File::getSpecialLocation(juce::File::userHomeDirectory);
    // The chooser writes its choice into this shared result, which the close callback reads. Any
    // answer other than kOpen gives no path.
    auto result = std::make_shared<std::optional<std::string>>();
    boxes_.show(
        dialog.title,
        std::make_unique<PackageChooser>("", filters, static_cast<size_t>(dialog.maxPath), result, folder),
        [result, chosen = std::move(chosen)](int answer) {
          chosen(answer == PackageChooser::kOpen ? *result : std::nullopt);
        });
  }

  // "Stop" answers kExit, which becomes stop == true. "Continue updating", Escape and the close
  // box keep the run going.
  void askToStop(const std::string& text, std::function<void(bool stop)> answered) override {
    boxes_.show(
        kApplicationName,
        std::make_unique<UpdaterMessageBox>(juce::String::fromUTF8(text.c_str()), true,
                                            UpdaterMessageBox::Buttons::ContinueUpdatingStop),
        [answered = std::move(answered)](int answer) { answered(answer == UpdaterMessageBox::kExit); });
  }

  void showPackageDetails(const PackageDetails& details) override {
    boxes_.show(kApplicationName, std::make_unique<PackageDetailsBox>(path_, details), {});
  }

  void setVersionLabel(const std::string& text) override { dialog_.setVersionLabel(text); }
  void setPath(const std::string& text) override {
    // The system's path is kept here for the chooser's folder and the details box, since the path
    // box holds display text.
    path_ = text;
    dialog_.setPath(text);
  }
  void setProgress(int percent) override { dialog_.setProgress(percent); }
  void setCounter(const std::string& text) override { dialog_.setCounter(text); }
  void setOverallProgress(const std::string& text) override { dialog_.setOverallProgress(text); }
  void showNote(std::string_view text) override { dialog_.showNote(text); }
  void hideNote() override { dialog_.hideNote(); }
  void enableButton(WindowButton button, bool enabled) override {
    switch (button) {
      case WindowButton::SelectFile:
        return dialog_.enableSelectFile(enabled);
      case WindowButton::StartUpdate:
        return dialog_.enableStartUpdate(enabled);
      case WindowButton::Details:
        return dialog_.enableDetails(enabled);
    }
  }

 private:
  UpdateDialog& dialog_;
  BoxQueue& boxes_;
  std::optional<std::string> preselected_;
  std::string path_;  // as the system gave it: the path box holds display text
};

// The dialog is created first, so that the frame, the box queue and the view can all refer to it.
UpdaterWindow::UpdaterWindow(Setup setup)
    : setup_(std::move(setup)),
      dialog_(new UpdateDialog()),
      // Closing the window closes the program.
      window_(std::make_unique<UpdaterFrame>(
          kApplicationName, dialog_, [this] { close(); }, boxes_)),
      boxes_(*dialog_),
      view_(std::make_unique<View>(*dialog_, boxes_)),
      sleep_(std::make_shared<SleepUntilClosed>()) {
  UpdateWindowLogic::Services services;
  services.makeLinks = setup_.makeLinks;
  services.log = setup_.log;
  // The service holds its own shared pointer, so the SleepUntilClosed it sleeps on lives as long
  // as the service does.
  services.sleep = [sleep = sleep_](int milliseconds) { sleep->sleep(milliseconds); };
  // The worker wakes the window through the async update. handleAsyncUpdate then drains the
  // logic's main-thread queue on the message thread.
  services.wakeWindow = [this] { triggerAsyncUpdate(); };
  logic_ = std::make_unique<UpdateWindowLogic>(*view_, std::move(services));

  dialog_->onSelectFile = [this] { logic_->onSelectFile(); };
  dialog_->onStartUpdate = [this] { logic_->onStartUpdate(); };
  dialog_->onDetails = [this] { logic_->onShowDetails(); };
  dialog_->onAbout = [this] { showAbout(); };
  dialog_->onClose = [this] { close(); };
  dialog_->onFileDropped = [this](const std::string& path) { choose(path); };
  // When the last box closes, the focus returns to a usable control so that keys keep working.
  boxes_.onAllClosed = [this] { dialog_->focusSensibleControl(); };

  logic_->initialise();
  CentreOnScreen(*window_);
  window_->setVisible(true);
  // The icon after the first frame: drawing it from its SVG need not delay it.
  juce::MessageManager::callAsync(
      [window = juce::Component::SafePointer<juce::DocumentWindow>(window_.get())] {
        // The SafePointer is null if the window was deleted before this call ran.
        if (window != nullptr) ShowProgramIcon(*window, ProgramIcon::Updater);
      });
  dialog_->selectFileButton().grabKeyboardFocus();
}

UpdaterWindow::~UpdaterWindow() {
  // The pause ends first, which releases a sleeping worker. The logic goes next, and pending
  // wake-ups are cancelled last, so that no queued handleAsyncUpdate reaches the destroyed logic.
  sleep_->close();
  logic_.reset();
  cancelPendingUpdate();
}

void UpdaterWindow::handleAsyncUpdate() {
  logic_->mainThread().drain();
}

bool UpdaterWindow::choose(const std::string& path) {
  // The logic's select-file flow gets this path from showOpenFileDialog without a chooser. The
  // path is forgotten afterwards in case the flow never asked for a file, so that a later click
  // still opens the chooser.
  view_->preselect(path);
  const bool taken = logic_->onSelectFile();
  view_->forgetPreselected();
  return taken;
}

void UpdaterWindow::showAbout() {
  boxes_.show(
      juce::String("About ") + kApplicationName,
      std::make_unique<AboutBox>(UpdateWindowLogic::aboutText(), ProgramIconDrawable(ProgramIcon::Updater)),
      {});
}

void UpdaterWindow::showMessage(const std::string& text) {
  view_->ShowMessageBox(text, false, false, {});
}

void UpdaterWindow::close() {
  if (closing_) return;
  // The logic may ask first during an update, and closeNow runs from its callback with whether a
  // run was stopped.
  logic_->requestClose([this](bool stoppedRun) { closeNow(stoppedRun); });
}

void UpdaterWindow::closeNow(bool stoppedRun) {
  // closing_ makes a repeated close, or a late callback, do nothing.
  if (closing_) return;
  closing_ = true;
  // The program ends at once: the logic drops what the worker asks of the
  // window and stops its links, and the pause before the note ends.
  logic_->close();
  sleep_->close();
  // The window is only hidden here; the owner's closed callback ends the program with the
  // stoppedRun status.
  window_->setVisible(false);
  if (setup_.closed) setup_.closed(stoppedRun);
}

}  // namespace corvantide
