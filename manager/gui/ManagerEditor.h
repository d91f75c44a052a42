// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The manager's main window, the plug-in processor's editor: the tool bar,
// the size choice, the connection panel, the mode selector, the version
// display, the two patch browsers and the status line, laid out in a design
// space of 1440 x 900 that JUCE's global scale factor scales. It owns the
// connection to the unit and routes the tool bar's buttons and the key
// commands to the editing operations, the transfer engine and the backup.
//
// Start-up, in this order: the looks; the shared font, the manager's folders
// and the settings file; a demo bank of each kind; the size; the tool bar
// and the rest; the connection and its automatic choice of ports; the
// commands, their keys and the 500 ms repaint. At the end the connection
// goes first (both ports closed, the watchdog stopped), then the components
// and the looks.
//
// Message thread only, except showStatusMessage.
#include <juce_audio_processors/juce_audio_processors.h>

#include <functional>
#include <memory>
#include <optional>

#include "manager/connection/ManagerConnection.h"
#include "manager/data/ManagerSettings.h"
#include "manager/engine/BackupRestore.h"
#include "manager/gui/AutoResetLabel.h"
#include "manager/gui/ConnectStatePanel.h"
#include "manager/gui/LogoLink.h"
#include "manager/gui/ManagerCommands.h"
#include "manager/gui/ManagerDialogs.h"
#include "manager/gui/ManagerToolBar.h"
#include "manager/gui/ModeStateSwitch.h"
#include "manager/gui/ScaleChoice.h"
#include "manager/gui/VersionDisplay.h"
#include "manager/gui/browser/PatchBrowser.h"
#include "manager/gui/browser/PatchBrowserCommands.h"
#include "manager/gui/browser/PatchBrowser_callback.h"
#include "manager/gui/files/ManagerSettingsStore.h"
#include "manager/gui/looks/AlertLookAndFeel.h"
#include "manager/gui/looks/ManagerLookAndFeel.h"
#include "manager/gui/looks/VectorImage.h"

namespace corvantide {

// What the window takes from its surroundings. The program's defaults are
// the system's MIDI ports, the user's folders, the main display and JUCE's
// windows; tests give a simulated unit's ports, scratch folders, a fixed
// display and recording dialogs.
struct ManagerWindowSetup {
  // The ports the unit is chosen from, kept while the window lives; none:
  // the system's.
  std::shared_ptr<MidiPortProvider> ports;
  // The ports of this name are the unit's; empty: the remembered or
  // automatic choice.
  std::string port;
  // Said in the status line as the window opens (ports that could not be
  // prepared as the command line asked).
  std::string startMessage;
  ManagerFolders folders = ManagerFolders::forCurrentUser();
  // The main display's usable area (without the task bar) for the automatic
  // size; none when there is no display.
  std::function<std::optional<juce::Rectangle<int>>()> usableArea;
  // None: JUCE's windows.
  ManagerDialogs* dialogs = nullptr;
  AutoResetLabel::Clock statusClock;
  LogoLink::OpenUrl openUrl;
};

class ManagerEditor final : public juce::AudioProcessorEditor,
                            public juce::ApplicationCommandTarget,
                            private PatchBrowser_callback,
                            private ManagerConnection::Listener,
                            private juce::Timer {
 public:
  static constexpr int kDesignWidth = ScaleChoice::kDesignWidth;
  static constexpr int kDesignHeight = ScaleChoice::kDesignHeight;
  static constexpr int kRepaintPeriodMs = 500;
  static constexpr const char* kMultiRefusedText = "Connected unit does not support Multi patch.";

  ManagerEditor(juce::AudioProcessor& processor, ManagerWindowSetup setup);
  ~ManagerEditor() override;

  // Any thread; the text is set on the message thread.
  void showStatusMessage(const juce::String& text);

  // The size choice's entry (0..9): the global scale, the design size, the
  // icon set, and the settings file.
  void chooseSize(int index);
  int sizeIndex() const;
  // Refresh: reconnect, ask the unit again, re-read both browsers.
  void refresh();
  // The mode selector asked for single or multi mode.
  void modeChosen(bool multi);
  // The connection panel was pressed: "Select MIDI Device", then
  // onConnectionChanged.
  void openDeviceDialog();
  void toolButtonPressed(ToolButton button);

  // The unit's edition as the window knows it (kNoEdition when none).
  int edition() const { return edition_; }
  bool isMultiMode() const { return modeSwitch_.isMulti(); }
  ManagerConnection& connection() { return *connection_; }
  const ManagerSettings& settings() const { return settings_.values(); }
  // The browsers, computer side first (side flag 1) and unit side first
  // (side flag 0).
  PatchBrowser& leftBrowser() { return *leftBrowser_; }
  PatchBrowser& rightBrowser() { return *rightBrowser_; }
  ManagerToolBar& toolBar() { return *toolBar_; }
  ConnectStatePanel& connectionPanel() { return connectionPanel_; }
  ModeStateSwitch& modeSwitch() { return modeSwitch_; }
  VersionDisplay& versionDisplay() { return versionComponent; }
  AutoResetLabel& statusLine() { return statusLine_; }
  juce::ComboBox& sizeChoice() { return sizeChoice_; }
  juce::ApplicationCommandManager& commandManager() { return commandManager_; }

  void paint(juce::Graphics& g) override;

  // The command target.
  juce::ApplicationCommandTarget* getNextCommandTarget() override { return nullptr; }
  void getAllCommands(juce::Array<juce::CommandID>& commands) override;
  void getCommandInfo(juce::CommandID id, juce::ApplicationCommandInfo& info) override;
  bool perform(const InvocationInfo& info) override;

 private:
  void createDemoBanks();
  void applySize(int index, bool remember);
  void writeSettings();
  void buildComponents();
  void buildBrowsers();
  void connect();
  void registerCommands();
  void runAction(ManagerAction action);
  void onConnectionChanged(bool connected);
  void setEdition(int edition);
  void showDisconnected();
  void backUp(bool restore);
  void createBank(bool multi, bool thenRefresh);
  void importBanks();
  // Both browsers into the mode, and the selector showing it.
  void applyMode(bool multi);
  // Both browsers read their source again.
  void rereadBrowsers();
  void toComputerSide();
  StatusLine statusText();

  // PatchBrowser_callback
  void showCutAndDeleteButtons(bool show) override;
  void updateModeSelector() override;
  void repaintPanels() override;

  // ManagerConnection::Listener
  void unitConnected() override;
  void unitInfoChanged(const UnitInfo& info) override;
  void unitLost() override;

  void timerCallback() override;

  ManagerWindowSetup setup_;
  // Step 1: the looks, first in and last out.
  ManagerLookAndFeel managerLook_;
  AlertLookAndFeel alertLook_;
  ScopedDefaultLook defaultLook_{managerLook_};
  VectorImageSet pictures_;
  // Step 2: the settings file is read here.
  ManagerSettingsStore settings_;

  juce::TooltipWindow tooltipWindow_{this};
  LogoLink logo_;
  juce::ComboBox sizeChoice_;
  std::unique_ptr<ManagerToolBar> toolBar_;
  ConnectStatePanel connectionPanel_;
  ModeStateSwitch modeSwitch_;
  VersionDisplay versionComponent;
  std::unique_ptr<PatchBrowser> leftBrowser_;
  std::unique_ptr<PatchBrowser> rightBrowser_;
  std::unique_ptr<PatchBrowserCommands> browserCommands_;
  AutoResetLabel statusLine_;

  std::unique_ptr<ManagerDialogs> ownDialogs_;
  ManagerDialogs* dialogs_ = nullptr;
  std::unique_ptr<ManagerConnection> connection_;
  std::unique_ptr<BackupRestore> backup_;
  int edition_ = kNoEdition;
  // The unit side browser turns to the unit once a new unit has told who it is.
  bool unitSideWaiting_ = false;

  juce::ApplicationCommandManager commandManager_;
};

}  // namespace corvantide
