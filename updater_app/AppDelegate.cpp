// SPDX-License-Identifier: GPL-3.0-or-later
// corvantide-updater-mac: the macOS-style updater's application. It reads
// its command line, shows the main window and ends when the window closes
// (here no application icon is left to bring it back).
#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>
#include <optional>
#include <string>

#include "program/JuceProgramMain.h"
#include "updater_app/UpdaterApplication.h"
#include "updater_mac/UsbServices.h"
#include "updater_mac/gui/MacUpdaterWindow.h"
#include "window_events/QueuedXEvents.h"

namespace corvantide {

constexpr const char* kProgram = "corvantide-updater-mac";
constexpr const char* kDescription =
    "Opens the macOS-style Corvantide Updater window, with the macOS updater's\n"
    "USB link: connect the unit in its update mode, open a package (.dat) and\n"
    "press Update. PACKAGE, or a .dat file dropped on the window, is opened as\n"
    "Open... would open it.\n";

namespace {

class AppDelegate final : public UpdaterApplication {
 public:
  AppDelegate() : UpdaterApplication(kProgram, kDescription) {}
  const juce::String getApplicationName() override { return "CorvantideUpdater"; }

 private:
  // The macOS build draws with its system's face; here the program's own
  // stands in, or JUCE's default when it cannot be read.
  void openWindow(const UnitSimulation& simulation, const std::optional<std::string>& package,
                  bool) override {
    MacUpdateFlow::Services services = UsbServices();
    services.links = simulation.linksOr(services.links);
    services.countUnits = simulation.unitCountOr(services.countUnits);
    window_ = std::make_unique<MacUpdaterWindow>(std::move(services),
                                                 [this](bool stoppedRun) { windowClosed(stoppedRun); });
    queuedEvents_ = std::make_unique<QueuedXEvents>(window_->window());
    if (package) window_->open(*package);
  }

  bool closeWindow() override {
    if (window_) window_->close();
    return window_ != nullptr;
  }

  void destroyWindow() override {
    queuedEvents_.reset();
    window_.reset();
  }

  std::unique_ptr<MacUpdaterWindow> window_;
  std::unique_ptr<QueuedXEvents> queuedEvents_;
};

}  // namespace
}  // namespace corvantide

JUCE_CREATE_APPLICATION_DEFINE(corvantide::AppDelegate)

int main(int argc, char* argv[]) {
  return corvantide::RunJuceProgram(
      argc, argv, corvantide::kProgram,
      corvantide::UpdaterApplication::usage(corvantide::kProgram, corvantide::kDescription));
}
