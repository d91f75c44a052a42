// SPDX-License-Identifier: GPL-3.0-or-later
#include "updater_mac/gui/MacUpdaterWindow.h"

#include <optional>

#include "updater_mac/gui/MacAlert.h"
#include "updater_widgets/PackageChooser.h"
#include "updater_widgets/UpdaterFrame.h"
#include "window_icon/ProgramIcon.h"

namespace corvantide {

namespace {

constexpr const char* kWindowTitle = "CorvantideUpdater";

}  // namespace

// Adapts MacUpdateFlow's view calls to this window. Labels and fields go to MainWindowContent;
// alerts and the open panel go into the BoxQueue as boxes.
class MacUpdaterWindow::View final : public MacUpdateView {
 public:
  View(MainWindowContent& content, BoxQueue& boxes) : content_(content), boxes_(boxes) {}

  // The next open panel answers with this path at once, as if it had been
  // chosen in it.
  void preselect(std::string path) { preselected_ = std::move(path); }
  void forgetPreselected() { preselected_.reset(); }

  void runAlert(const AlertRequest& alert, AlertClosed closed) override {
    // The caller's callback may be empty; the box's answer, the index of the button chosen, is
    // passed on only when a callback is present.
    boxes_.show(alert.title, std::make_unique<MacAlert>(alert), [closed = std::move(closed)](int button) {
      if (closed) closed(button);
    });
  }

  void runOpenPanel(const OpenPanelRequest& panel, PanelClosed closed) override {
    if (preselected_) {
      // Moving out of a std::optional leaves it engaged, holding a moved-from string. The reset
      // makes sure only this one panel is answered with the preselected path.
      std::optional<std::string> path = std::move(preselected_);
      preselected_.reset();
      closed(std::move(path));
      return;
    }
    std::vector<PackageChooser::Filter> filters;
    // Each file type becomes one filter; for example, "dat" gives "dat files" matching "*.dat".
    for (const std::string& type : panel.fileTypes) filters.push_back({type + " files", "*." + type});
    // The chooser writes the chosen path into this shared result, and the close callback reads it
    // after the box has gone.
    auto result = std::make_shared<std::optional<std::string>>();
    const juce::File current(juce::String::fromUTF8(path_.c_str()));
    // The panel opens in the folder of the last path passed to setPath when that folder still
    // exists. With no path yet, or a folder that is gone, it opens in the home directory.
    const juce::File folder =
        current.getFullPathName().isNotEmpty() && current.getParentDirectory().isDirectory()
            ? current.getParentDirectory()
            : juce::File::getSpecialLocation(juce::File::userHomeDirectory);
    boxes_.show(panel.title, std::make_unique<PackageChooser>(panel.message, filters, 4096, result, folder),
                [result, closed = std::move(closed)](int answer) {
                  // Any answer other than kOpen counts as a cancel and passes std::nullopt.
                  closed(answer == PackageChooser::kOpen ? *result : std::nullopt);
                });
  }

  void setVersionLabel(const std::string& text) override {
    content_.setVersionLabel(text);
    // InitText ends by enlarging the bar.
    content_.enlargeProgressBar();
  }
  void setPath(const std::string& text) override {
    // The raw path is kept separately from the displayed one, because the field only holds the
    // converted display text.
    path_ = text;
    content_.setPath(text);
  }
  void setComponentLabel(const std::string& text) override { content_.setComponentLabel(text); }
  void setProcessLabel(const std::string& text) override { content_.setProcessLabel(text); }
  void setStatus(const std::string& text) override { content_.setStatus(text); }
  void setProgress(int value) override { content_.setProgress(value); }
  void setOverallProgress(const std::string& text) override { content_.setOverallProgress(text); }
  void showPackageDetails(const PackageDetails& details) override { content_.showPackageDetails(details); }
  void clearPackageDetails() override { content_.clearPackageDetails(); }
  void enableButton(MacButton button, bool enabled) override { content_.enableButton(button, enabled); }

 private:
  MainWindowContent& content_;
  BoxQueue& boxes_;
  std::optional<std::string> preselected_;
  std::string path_;  // as the system gave it: the path field holds display text
};

// The order of steps matters: the View must exist before MacUpdateFlow, which takes it; the
// callbacks need logic_; and the window is shown only after Launch.
MacUpdaterWindow::MacUpdaterWindow(MacUpdateFlow::Services services, std::function<void(bool)> closed)
    : closed_(std::move(closed)),
      content_(new MainWindowContent()),
      window_(std::make_unique<UpdaterFrame>(
          kWindowTitle, content_, [this] { close(); }, boxes_)),
      boxes_(*content_),
      view_(std::make_unique<View>(*content_, boxes_)) {
  // Whatever wakeWindow the caller passed is replaced. The worker calls it to post
  // handleAsyncUpdate, which then drains the queue on the message thread; JUCE allows
  // triggerAsyncUpdate from any thread.
  services.wakeWindow = [this] { triggerAsyncUpdate(); };
  logic_ = std::make_unique<MacUpdateFlow>(*view_, std::move(services));
  content_->onOpen = [this] { logic_->OpenDat(); };
  content_->onRefresh = [this] { logic_->RefreshDevice(); };
  content_->onUpdate = [this] { logic_->UpdateDevice(); };
  content_->onClose = [this] { close(); };
  // A dropped file goes through open(), the same path as a package named on the command line.
  content_->onFileDropped = [this](const std::string& path) { open(path); };
  // When the last box closes, focus goes back to a sensible control; otherwise keys would have
  // nowhere to go.
  boxes_.onAllClosed = [this] { content_->focusSensibleControl(); };

  logic_->Launch();
  CentreOnScreen(*window_);
  window_->setVisible(true);
  // The icon after the first frame: drawing it from its SVG need not delay it.
  juce::MessageManager::callAsync(
      [window = juce::Component::SafePointer<juce::DocumentWindow>(window_.get())] {
        if (window != nullptr) ShowProgramIcon(*window, ProgramIcon::UpdaterMac);
      });
  content_->button(MacButton::Open).grabKeyboardFocus();
}

MacUpdaterWindow::~MacUpdaterWindow() {
  // The logic is destroyed first, then any wake-up still pending is cancelled. This stops
  // handleAsyncUpdate from running against a logic_ that no longer exists.
  logic_.reset();
  cancelPendingUpdate();
}

void MacUpdaterWindow::handleAsyncUpdate() {
  logic_->mainThread().drain();
}

bool MacUpdaterWindow::open(const std::string& path) {
  // OpenDat ends up in View::runOpenPanel, which hands back this path at once instead of showing
  // the chooser.
  view_->preselect(path);
  const bool taken = logic_->OpenDat();
  // If OpenDat returned without asking for a panel, the path is still stored; forgetting it here
  // stops it from answering the next Open... click.
  view_->forgetPreselected();
  return taken;
}

void MacUpdaterWindow::close() {
  if (closing_) return;
  // The logic decides whether to ask first, for example during an update. It calls closeNow only
  // once closing is agreed, passing whether a run was stopped.
  logic_->requestClose([this](bool stoppedRun) { closeNow(stoppedRun); });
}

void MacUpdaterWindow::closeNow(bool stoppedRun) {
  if (closing_) return;
  // Setting the flag here makes both close() and closeNow() do nothing from now on, so closed_ is
  // called at most once.
  closing_ = true;
  logic_->close();
  // The window is only hidden here; deleting it is left to whoever owns this object, once closed_
  // has been called.
  window_->setVisible(false);
  if (closed_) closed_(stoppedRun);
}

}  // namespace corvantide
