// SPDX-License-Identifier: GPL-3.0-or-later
// corvantide-manager's application: JUCE's standalone plug-in host, whose
// window, state saving and audio settings are JUCE's own, started only after
// the command line has been read. --help prints the usage and a usage error
// ends the program before any window opens.
#include <juce_audio_devices/juce_audio_devices.h>
#include <juce_audio_utils/juce_audio_utils.h>
#include <juce_gui_extra/juce_gui_extra.h>
// JUCE's host window, which needs the modules above first.
#include <juce_audio_plugin_client/Standalone/juce_StandaloneFilterWindow.h>

#include <iostream>

#include "manager/data/BankHistory.h"
#include "manager/gui/ManagerEditor.h"
#include "manager/gui/OneWindowPerSession.h"
#include "manager/gui/WindowPlacement.h"
#include "manager_app/ManagerCommandLine.h"
#include "window_events/QueuedXEvents.h"
#include "window_icon/ProgramIcon.h"
#include "window_paint/RepaintWithoutVBlank.h"

namespace corvantide {
namespace {

constexpr int kUsageError = 2;

std::vector<std::string> commandLineArguments() {
  std::vector<std::string> args;
  for (const auto& arg : juce::JUCEApplicationBase::getCommandLineParameterArray())
    args.push_back(arg.toStdString());
  return args;
}

// JUCE's host window, whose close box quits at once: here it asks the
// application, which asks the window while a transfer runs.
class ManagerWindow final : public juce::StandaloneFilterWindow {
 public:
  using juce::StandaloneFilterWindow::StandaloneFilterWindow;
  void closeButtonPressed() override {
    if (auto* app = juce::JUCEApplicationBase::getInstance()) app->systemRequestedQuit();
  }
};

class ManagerStandaloneApp final : public juce::JUCEApplication {
 public:
  ManagerStandaloneApp() {
    // Where JUCE's own standalone host keeps its settings.
    juce::PropertiesFile::Options options;
    options.applicationName = getApplicationName();
    options.filenameSuffix = ".settings";
    options.osxLibrarySubFolder = "Application Support";
#if JUCE_LINUX || JUCE_BSD
    options.folderName = "~/.config";
#endif
    properties_.setStorageParameters(options);
  }

  const juce::String getApplicationName() override {
    return JucePlugin_Name;
  }
  const juce::String getApplicationVersion() override {
    return JucePlugin_VersionString;
  }
  bool moreThanOneInstanceAllowed() override {
    return true;
  }
  void anotherInstanceStarted(const juce::String&) override {}

  void initialise(const juce::String&) override {
    const ManagerCommandLine line = readManagerCommandLine(commandLineArguments());
    if (line.help) {
      std::cout << managerUsage();
      quit();
      return;
    }
    if (!line.error.empty()) {
      std::cerr << "corvantide-manager: " << line.error << "\n\n" << managerUsage();
      setApplicationReturnValue(kUsageError);
      quit();
      return;
    }
    // A later start hands its files to the window that is open, named from
    // where it was started.
    std::vector<std::string> files;
    for (const auto& file : line.files)
      files.push_back(juce::File::getCurrentWorkingDirectory()
                          .getChildFile(juce::String(file))
                          .getFullPathName()
                          .toStdString());
    session_ = std::make_unique<OneWindowPerSession>(std::filesystem::path(), files);
    if (!session_->isFirst()) {
      if (!session_->handOverProblem().empty()) {
        std::cerr << "corvantide-manager: the files cannot be handed to the open window: "
                  << session_->handOverProblem() << "\n";
        setApplicationReturnValue(1);
      }
      quit();
      return;
    }
    session_->onRaiseRequest([this](const std::vector<std::string>& handed) {
      if (window_ == nullptr) return;
      window_->setMinimised(false);
      window_->toFront(true);
      if (auto* editor = activeEditor(); editor != nullptr && !handed.empty()) editor->openFiles(handed);
    });
    // Without a sound card JUCE's host finds no audio device and says
    // nothing; the processor only makes silence, so the window works the
    // same. The host opens no MIDI input of its own: the manager chooses
    // its unit's ports itself.
    // Every change to a bank file keeps the file's previous version; a
    // history that cannot be kept is said once, in the status line.
    history_ = std::make_unique<BankHistory>(BankHistory::defaultFolder(), HistoryLimits{},
                                             [this](const std::string& problem) { showStatus(problem); });
    installBankHistory(history_.get());
    window_ = std::make_unique<ManagerWindow>(
        getApplicationName(),
        juce::LookAndFeel::getDefaultLookAndFeel().findColour(juce::ResizableWindow::backgroundColourId),
        properties_.getUserSettings(), false, juce::String(), nullptr,
        juce::Array<juce::StandalonePluginHolder::PluginInOuts>(), false);
    // JUCE's host centres the window: one larger than the screen (a size
    // chosen on a larger one) keeps its title bar on the screen.
    if (const auto* display =
            juce::Desktop::getInstance().getDisplays().getDisplayForRect(window_->getBounds()))
      window_->setTopLeftPosition(WindowPlacement::placeWithin(window_->getBounds(), display->userArea));
    window_->setVisible(true);
    repaints_ = std::make_unique<RepaintWithoutVBlank>(*window_);
    queuedEvents_ = std::make_unique<QueuedXEvents>(*window_);
    // The icon after the first frame: drawing it from its SVG need not delay it.
    juce::MessageManager::callAsync(
        [window = juce::Component::SafePointer<juce::DocumentWindow>(window_.get())] {
          if (window != nullptr) ShowProgramIcon(*window, ProgramIcon::Manager);
        });
  }

  void shutdown() override {
    queuedEvents_ = nullptr;
    repaints_ = nullptr;
    window_ = nullptr;
    session_ = nullptr;
    installBankHistory(nullptr);
    history_ = nullptr;
    properties_.saveIfNeeded();
  }

  void systemRequestedQuit() override {
    // A transfer under way is not dropped without asking.
    if (!closeAgreed_ && window_ != nullptr) {
      if (auto* editor = activeEditor()) {
        editor->requestClose([this] {
          closeAgreed_ = true;
          systemRequestedQuit();
        });
        return;
      }
    }
    if (window_ != nullptr) window_->pluginHolder->savePluginState();
    // Open dialogs are closed first; the quit is asked again once they are.
    if (juce::ModalComponentManager::getInstance()->cancelAllModalComponents()) {
      juce::Timer::callAfterDelay(100, [] {
        if (auto* app = juce::JUCEApplicationBase::getInstance()) app->systemRequestedQuit();
      });
      return;
    }
    quit();
  }

 private:
  ManagerEditor* activeEditor() const {
    if (window_ == nullptr || window_->pluginHolder == nullptr || window_->pluginHolder->processor == nullptr)
      return nullptr;
    return dynamic_cast<ManagerEditor*>(window_->pluginHolder->processor->getActiveEditor());
  }

  void showStatus(const std::string& text) {
    if (auto* editor = activeEditor()) editor->showStatusMessage(juce::String(text));
  }

  juce::ApplicationProperties properties_;
  std::unique_ptr<OneWindowPerSession> session_;
  std::unique_ptr<BankHistory> history_;
  std::unique_ptr<juce::StandaloneFilterWindow> window_;
  std::unique_ptr<RepaintWithoutVBlank> repaints_;
  std::unique_ptr<QueuedXEvents> queuedEvents_;
  bool closeAgreed_ = false;
};

}  // namespace
}  // namespace corvantide

juce::JUCEApplicationBase* juce_CreateApplication() {
  return new corvantide::ManagerStandaloneApp();
}
