// SPDX-License-Identifier: GPL-3.0-or-later
// corvantide-browsers-host: the two patch browsers in a window of their own,
// on the manager's folders and connection, for the end-to-end tests and the
// screenshots (and to try the browsers without the main window).
//
//   corvantide-browsers-host [--virtual EDITION[:options]] [--multi] [--right-unit]
//
// --right-unit switches the right browser to the unit once it has told its
// banks; --multi starts both browsers in multi mode. Every status-line text
// is also printed on standard output, and so is the opening and closing of
// the transfer progress (which the main window shows as a dialog). Ctrl+R renames the selected slot,
// Ctrl+N creates a bank file of the mode in User, Ctrl+I imports banks.
#include <juce_gui_basics/juce_gui_basics.h>

#include <iostream>
#include <memory>

#include "manager/connection/ManagerConnection.h"
#include "manager/data/BankDatManager.h"
#include "manager/engine/TransferView.h"
#include "manager/gui/browser/PatchBrowser.h"
#include "manager/gui/browser/PatchBrowserCommands.h"
#include "manager/gui/files/FileDialogs.h"
#include "manager/gui/files/ManagerSettingsStore.h"
#include "manager/gui/looks/ManagerColours.h"
#include "manager/gui/looks/ManagerLookAndFeel.h"
#include "manager_app/ManagerPorts.h"

namespace corvantide {
namespace {

constexpr const char* kTitle = "Corvantide Browsers";

// The transfer progress as lines on standard output.
class PrintedTransfer final : public TransferView {
 public:
  void open(const juce::String&) override {
    open_ = true;
    std::cout << "transfer: open" << std::endl;
  }
  void setText(const juce::String&) override {}
  void setProgress(double, bool) override {}
  void setCancelVisible(bool) override {}
  bool isModal() const override { return open_; }
  void close() override {
    open_ = false;
    std::cout << "transfer: closed" << std::endl;
  }

 private:
  bool open_ = false;
};

struct HostOptions {
  ConnectionOptions connection;
  bool multi = false;
  bool rightUnit = false;
};

class BrowserHost final : public juce::Component, private ManagerConnection::Listener, private juce::Timer {
 public:
  explicit BrowserHost(const HostOptions& options)
      : options_(options),
        settings_(ManagerFolders::forCurrentUser()),
        connection_([this](const juce::String& text) { show(text); }, this) {
    settings_.folders().createFolders();
    auto& banks = BankDatManager::getInstance();
    banks.setStatusLine([this](const juce::String& text) { show(text); });
    std::string error;
    if (ports_.prepare(options.connection, error)) {
      connection_.open(ports_.provider());
      banks.setUnitRequests(&connection_.requests());
      connection_.engine().transferState().setView(&transfer_);
      if (auto* unit = ports_.virtualUnit())
        connection_.connectTo(unit->portName());
      else
        connection_.autoConnect();
    } else {
      std::cerr << error << "\n";
    }

    PatchBrowserServices services{banks, settings_};
    services.showStatusMessage = [this](const juce::String& text) { show(text); };
    services.isUnitConnected = [this] { return connection_.isConnected(); };
    services.requestBankList = [this] { connection_.device().requestUnitInfo(); };
    left_ = std::make_unique<PatchBrowser>(1, services);
    right_ = std::make_unique<PatchBrowser>(0, services);
    commands_ = std::make_unique<PatchBrowserCommands>(*left_, *right_, services.showStatusMessage);
    if (options.multi) {
      left_->setMultiMode(true);
      right_->setMultiMode(true);
    }
    addAndMakeVisible(*left_);
    addAndMakeVisible(*right_);
    status_.setColour(juce::Label::backgroundColourId, juce::Colours::black);
    status_.setColour(juce::Label::textColourId, juce::Colour(0xFFB69234));
    addAndMakeVisible(status_);
    setWantsKeyboardFocus(true);
    setSize(1440, 760);
    // As the main window does: names the engine changed show up, and what a
    // drag image left on the screen goes.
    startTimer(500);
  }

  ~BrowserHost() override {
    stopTimer();
    connection_.engine().transferState().setView(nullptr);
    commands_.reset();
    left_.reset();
    right_.reset();
    BankDatManager::getInstance().setUnitRequests(nullptr);
    BankDatManager::getInstance().setStatusLine({});
  }

  void paint(juce::Graphics& g) override { g.fillAll(juce::Colour(ManagerColours::kWindow)); }

  void resized() override {
    left_->setBounds(42, 24, 672, 676);
    right_->setBounds(726, 24, 672, 676);
    status_.setBounds(50, 718, 1342, 28);
  }

  bool keyPressed(const juce::KeyPress& key) override {
    const auto status = [this](const juce::String& text) { show(text); };
    if (key == juce::KeyPress('r', juce::ModifierKeys::commandModifier, 0)) {
      commands_->rename();
    } else if (key == juce::KeyPress('n', juce::ModifierKeys::commandModifier, 0)) {
      createBankWithDialog(
          left_->isMultiMode(), settings_.folders().user, status,
          [this](const juce::File& file) {
            if (file != juce::File()) show("created " + file.getFileName());
            left_->listBankRoot();
          },
          this);
    } else if (key == juce::KeyPress('i', juce::ModifierKeys::commandModifier, 0)) {
      importWithDialog(
          settings_, status, status, [this](int) { left_->listBankRoot(); }, this);
    } else {
      return false;
    }
    return true;
  }

 private:
  void show(const juce::String& text) {
    status_.setText(text, juce::dontSendNotification);
    std::cout << "status: " << text << std::endl;
  }

  void unitInfoChanged(const UnitInfo& info) override {
    if (!info.complete()) return;
    std::cout << "unit: " << info.bankNames.size() << " banks" << std::endl;
    if (options_.rightUnit && !right_->showsUnit()) right_->setSource(kUnitSource);
  }

  void unitLost() override { std::cout << "unit: lost" << std::endl; }

  void timerCallback() override {
    if (!juce::Desktop::getInstance().getMainMouseSource().isDragging()) repaint();
  }

  HostOptions options_;
  PrintedTransfer transfer_;
  ManagerSettingsStore settings_;
  ManagerPorts ports_;
  ManagerConnection connection_;
  std::unique_ptr<PatchBrowser> left_;
  std::unique_ptr<PatchBrowser> right_;
  std::unique_ptr<PatchBrowserCommands> commands_;
  juce::Label status_;
  juce::TooltipWindow tooltips_{this};
};

class HostWindow final : public juce::DocumentWindow {
 public:
  explicit HostWindow(const HostOptions& options)
      : juce::DocumentWindow(kTitle, juce::Colours::black, juce::DocumentWindow::closeButton) {
    setUsingNativeTitleBar(true);
    setContentOwned(new BrowserHost(options), true);
    setResizable(false, false);
    setTopLeftPosition(0, 0);
    setVisible(true);
  }

  void closeButtonPressed() override { juce::JUCEApplication::getInstance()->systemRequestedQuit(); }
};

class BrowserHostApp final : public juce::JUCEApplication {
 public:
  const juce::String getApplicationName() override { return kTitle; }
  const juce::String getApplicationVersion() override { return "1.0.0"; }
  bool moreThanOneInstanceAllowed() override { return true; }

  void initialise(const juce::String&) override {
    std::vector<std::string> args;
    for (const auto& a : juce::JUCEApplication::getCommandLineParameterArray())
      args.push_back(a.toStdString());
    HostOptions options;
    std::string error;
    if (!takeConnectionOptions(args, options.connection, error)) {
      std::cerr << error << "\n";
      setApplicationReturnValue(2);
      quit();
      return;
    }
    for (const auto& a : args) {
      if (a == "--multi")
        options.multi = true;
      else if (a == "--right-unit")
        options.rightUnit = true;
    }
    window_ = std::make_unique<HostWindow>(options);
  }

  void shutdown() override {
    window_.reset();
    look_.reset();
  }

 private:
  // The main window's look, for the same letters and colours.
  ManagerLookAndFeel manager_;
  std::unique_ptr<ScopedDefaultLook> look_ = std::make_unique<ScopedDefaultLook>(manager_);
  std::unique_ptr<HostWindow> window_;
};

}  // namespace
}  // namespace corvantide

START_JUCE_APPLICATION(corvantide::BrowserHostApp)
