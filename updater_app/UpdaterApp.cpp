// SPDX-License-Identifier: GPL-3.0-or-later
// corvantide-updater: the Windows-style updater's application object. It
// reads its command line, keeps to one copy at a time, installs the
// program's font, shows the update window and ends when the window closes.
#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>
#include <optional>
#include <string>

#include "engine/links/UsbLinks.h"
#include "program/JuceProgramMain.h"
#include "updater_app/UpdaterApplication.h"
#include "updater_win/SingleInstance.h"
#include "updater_win/UpdaterInfo.h"
#include "updater_win/UpdaterLog.h"
#include "updater_win/gui/UpdaterWindow.h"
#include "updater_win/gui/WindowMenuAbout.h"
#include "window_events/QueuedXEvents.h"
#include "window_paint/RepaintWithoutVBlank.h"

namespace corvantide {

constexpr const char* kProgram = "corvantide-updater";
constexpr const char* kDescription =
    "Opens the Corvantide Updater window: connect the unit in its update mode,\n"
    "select a package (.dat) and press START UPDATE. PACKAGE, or a .dat file\n"
    "dropped on the window, is selected as SELECT DAT FILE would select it.\n"
    "The window menu (the button at its top left, Alt+Space) and F1 open the\n"
    "About box.\n";

namespace {

class UpdaterApp final : public UpdaterApplication {
 public:
  UpdaterApp() : UpdaterApplication(kProgram, kDescription) {}
  const juce::String getApplicationName() override { return kApplicationName; }

 private:
  // One copy at a time, through the program's own named lock
  // "Corvantide_Updater_Mutex": a second copy ends silently and leaves the
  // first untouched. The lock is held until the process ends.
  bool mayRun() override {
    instance_ = std::make_unique<SingleInstance>();
    return !instance_->alreadyRunning();
  }

  void openWindow(const UnitSimulation& simulation, const std::optional<std::string>& package,
                  bool fontInstalled) override {
    UpdaterWindow::Setup setup;
    setup.makeLinks = [&simulation](const Alert& linkAlert) {
      return simulation.linksOr(makeUsbLinks(linkAlert));
    };
    setup.log = AppendToLog;
    setup.closed = [this](bool stoppedRun) { windowClosed(stoppedRun); };
    window_ = std::make_unique<UpdaterWindow>(std::move(setup));
    aboutEntry_ = std::make_unique<WindowMenuAbout>(window_->window(), [this] { window_->showAbout(); });
    repaints_ = std::make_unique<RepaintWithoutVBlank>(window_->window());
    queuedEvents_ = std::make_unique<QueuedXEvents>(window_->window());
    if (!fontInstalled) window_->showMessage("InstallResourceFont function fails");
    if (package) window_->choose(*package);
  }

  bool closeWindow() override {
    if (window_) window_->close();
    return window_ != nullptr;
  }

  // The worker, if one runs, stops at its next transfer; the simulated
  // unit's flash is written after it.
  void destroyWindow() override {
    queuedEvents_.reset();
    repaints_.reset();
    aboutEntry_.reset();
    window_.reset();
  }

  std::unique_ptr<SingleInstance> instance_;
  std::unique_ptr<UpdaterWindow> window_;
  std::unique_ptr<WindowMenuAbout> aboutEntry_;
  std::unique_ptr<RepaintWithoutVBlank> repaints_;
  std::unique_ptr<QueuedXEvents> queuedEvents_;
};

}  // namespace
}  // namespace corvantide

JUCE_CREATE_APPLICATION_DEFINE(corvantide::UpdaterApp)

int main(int argc, char* argv[]) {
  return corvantide::RunJuceProgram(
      argc, argv, corvantide::kProgram,
      corvantide::UpdaterApplication::usage(corvantide::kProgram, corvantide::kDescription));
}
